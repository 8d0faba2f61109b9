"""Quick mode on real firmware: its live readings and clock, its stored choices, and both boot menus."""

import struct

from PIL import ImageChops

from machine import FIRMWARE

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
BOOT_MENU_KEY_ENABLED = 1  # in "SIBoardItemControl"
LOAD_OPTION_ACTIVE, LOAD_OPTION_HIDDEN = 0x1, 0x8
FILE_PATH_NODE, END_NODE = struct.pack("<BB", 4, 4), bytes([0x7F, 0xFF, 4, 0])

# One fan block of "Nimbo": mode, profile, two unused, speed limit, then the manual curve's points from the
# top, the lower two with a DC and a PWM value each, and last the fan-off switch.
FAN_ON_AUTO = [1, 0, 0, 0, 1, 70, 100, 45, 45, 50, 70, 30, 30, 30, 60, 0, 0, 0]
# PWM, manual and allowed to stop below 60 degrees, which the idle processor never reaches.
FAN_STOPPED = [2, 3, 0, 0, 1, 70, 100, 45, 45, 50, 70, 30, 60, 30, 60, 1, 0, 0]

# Parts of Quick mode: the fans' pictures and speeds, the clock, the boot rows and a place above them.
CPU_FAN_PICTURE, CHASSIS_2_FAN_PICTURE = (28, 490, 74, 536), (28, 626, 74, 672)
CHASSIS_2_FAN_SPEED = (88, 642, 300, 672)
CLOCK, CLEAR_OF_THE_CLOCK = (100, 58), (600, 600)
SECOND_BOOT_ROW, ABOVE_BOOT_ROWS = (867, 488), (867, 424)
DRAG_STEPS = 8
# The boot menu's list, left of where Quick mode's boot rows lie beneath it.
BOOT_MENU_LIST = (256, 280, 727, 574)

SYSTEM_DISK, STICK = "UEFI: VEMO SSD (32MB)", "UEFI: QEMU USB HARDDRIVE (32MB)"

# Quick mode's tuning button, whose text takes the colour of the mode, and the language button.
TUNING_BUTTON, TUNING_TEXT = (870, 319), (786, 306, 956, 332)
OPTIMAL_RED = (0xFF, 0x00, 0x37)
LANGUAGE_BUTTON = (250, 59)
# German's place in the language list, after English, French, the two Chinese and Japanese.
GERMAN_PLACE = 5
LAYOUT_ORDER_GUID = "4DB88A62-6721-47A0-9082-280B00323594"
# The Start page's buttons in their first order, and how far past the middle of another one a drop goes.
START_TILES = ("Enter Setup", "Continue Boot", "EFI Shell", "Boot Order", "BBS Menu")
START_TILE_OVERSHOOT = 30
CLEAR_OF_THE_TILES = (512, 600)
# The advanced frame's Boot tab, and the column of its values.
TABS_BOOT, VALUE_COLUMN = (524, 102), 620
# In "Setup" and "VARSTORE_OCMR_SETTINGS_NAME"; "SetupLedData" is lit while working and while asleep.
START_IN_QUICK_MODE, TUNING_MODE, OPTIMAL = 448, 449, 2
PERFORMANCE_TUNING = 8
LIGHT_WORKING, LIGHT_SLEEPING = 0, 3


def pictures_differ(before, after, box):
    return ImageChops.difference(before.crop(box), after.crop(box)).getbbox() is not None


def test_readings_and_clock_run_by_themselves(vm):
    vm.variables.set("Nimbo", bytes(FAN_ON_AUTO * 2 + FAN_STOPPED), SETUP_GUID)
    vm.power_on("-rtc", "base=2024-03-09T09:05:00")
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    for text in ("03/09/2024", "Saturday"):
        assert vm.find_text(text), text
    # 09:05 unless the machine was slow to get here.
    minute = next(minute for minute in range(5, 10) if vm.find_text(f"09:{minute:02d}"))

    # A stopped fan keeps its still picture and has no speed, while a running one turns.
    first = vm.screenshot()
    vm.wait_until(lambda: pictures_differ(first, vm.screenshot(), CPU_FAN_PICTURE), "a turning fan")
    assert not pictures_differ(first, vm.screenshot(), CHASSIS_2_FAN_PICTURE)
    assert vm.find_text("N/A", CHASSIS_2_FAN_SPEED)

    vm.wait_for_text(f"09:{minute + 1:02d}")

    # The clock page sets the real clock on Save, keeping the year within the clock's range, and not on Cancel.
    vm.click(*CLOCK)
    vm.wait_for_text("System Date & Time setting")
    vm.press("tab", "tab")
    vm.type("2105")
    vm.press("tab")
    vm.click_text("Save")
    vm.move(*CLEAR_OF_THE_CLOCK)
    vm.wait_for_text("03/09/2097")
    vm.click(*CLOCK)
    vm.wait_for_text("System Date & Time setting")
    vm.type("7")
    vm.press("tab")
    vm.click_text("Cancel")
    vm.move(*CLEAR_OF_THE_CLOCK)
    vm.wait_until(lambda: not vm.find_text("System Date & Time setting"), "the clock page closed")
    assert vm.find_text("03/09/2097")


def add_boot_option(vm, number, description, attributes):
    path = "\\EFI\\retired.efi\0".encode("utf-16-le")
    nodes = FILE_PATH_NODE + struct.pack("<H", 4 + len(path)) + path + END_NODE
    name = (description + "\0").encode("utf-16-le")
    vm.variables.set(f"Boot{number:04X}", struct.pack("<IH", attributes, len(nodes)) + name + nodes)


def boot_order(vm):
    order = vm.variables.get("BootOrder")
    return list(struct.unpack(f"<{len(order) // 2}H", order))


def is_listed(vm, number):
    """Quick mode lists the active options that are not hidden."""
    attributes = struct.unpack_from("<I", vm.variables.get(f"Boot{number:04X}"))[0]
    return attributes & (LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN) == LOAD_OPTION_ACTIVE


def started_from(vm):
    return vm.wait_for_log(r"returning loader: started from (\w+)").group(1)


def drag(vm, start, end):
    vm.move(*start)
    vm.button(True)
    for step in range(1, DRAG_STEPS + 1):
        vm.move(*(a + (b - a) * step // DRAG_STEPS for a, b in zip(start, end)))
    vm.button(False)


def test_boot_menus_boot_the_entry_chosen(vm):
    """Both drives hold a loader that returns at once; an inactive and a hidden option lead nowhere."""
    vm.install_client("returning_loader")
    vm.stick.put("EFI/BOOT/BOOTX64.EFI", FIRMWARE / "returning_loader.efi")
    add_boot_option(vm, 7, "Retired Drive", 0)
    add_boot_option(vm, 8, "Recovery", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN)
    vm.variables.set("BootOrder", struct.pack("<2H", 7, 8))
    vm.power_on()

    # Before setup: once the chosen entry and then every other enabled one have returned, setup opens.
    vm.enter_setup(key="f8")
    vm.wait_for_text("Please select boot device")
    assert not vm.find_text("Retired Drive")
    rows = sorted((vm.find_text(text)[1], text) for text in (SYSTEM_DISK, STICK, "Recovery", "Enter Setup"))
    assert rows[-1][1] == "Enter Setup"
    vm.press(*["down"] * [text for _, text in rows].index(STICK), "ret")
    assert started_from(vm) == "STICK"
    assert started_from(vm) == "SYSTEM"

    # In Quick mode: the menu's row boots its own drive, and then the page is back and takes the mouse.
    vm.wait_for_text("Boot Priority")
    assert vm.variables.get("SIBoardItemControl")[BOOT_MENU_KEY_ENABLED] == 1
    vm.press("f8")
    vm.click(*vm.wait_for_text(STICK, BOOT_MENU_LIST))
    assert started_from(vm) == "STICK"
    vm.wait_for_text("Boot Priority")

    stored = boot_order(vm)
    drag(vm, SECOND_BOOT_ROW, ABOVE_BOOT_ROWS)
    vm.press("f10")
    vm.wait_for_text("Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    first, second = (stored.index(number) for number in stored if is_listed(vm, number))
    stored[first], stored[second] = stored[second], stored[first]
    assert boot_order(vm) == stored


def shows_optimal_tuning(vm):
    return OPTIMAL_RED in vm.screenshot().crop(TUNING_TEXT).getdata()


def choose_language(vm, *keys):
    """Each language is listed by its own name."""
    vm.click(*LANGUAGE_BUTTON)
    vm.wait_for_text("Deutsch")
    vm.press(*keys, "ret")


def test_quick_choices_are_saved_and_the_frame_can_come_first(vm):
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    vm.click(*TUNING_BUTTON)
    vm.wait_until(lambda: shows_optimal_tuning(vm), "the optimal tuning")
    vm.press("f7")
    vm.wait_for_text("Asset Tag")
    vm.press("f7")
    vm.wait_for_text("Boot Priority")
    assert shows_optimal_tuning(vm)
    vm.press("f4", "up", "ret")

    # The last language is Korean; a language is stored as soon as it is chosen.
    choose_language(vm, "end")
    vm.wait_until(lambda: vm.variables.get("PlatformLang") == b"ko-KR\0", "Korean stored")
    choose_language(vm, "home")
    vm.wait_until(lambda: vm.variables.get("PlatformLang") == b"en-US\0", "English stored")

    vm.press("f7")
    vm.wait_for_text("Asset Tag")
    vm.click(*TABS_BOOT)
    vm.click_text("Boot Configuration")
    vm.click(VALUE_COLUMN, vm.wait_for_text("Setup Mode")[1])
    vm.press("down", "ret", "f10")
    vm.wait_for_text("Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    setup = vm.variables.get("Setup", SETUP_GUID)
    assert (setup[START_IN_QUICK_MODE], setup[TUNING_MODE]) == (0, OPTIMAL)
    assert vm.variables.get("VARSTORE_OCMR_SETTINGS_NAME")[PERFORMANCE_TUNING] == 1
    lighting = vm.variables.get("SetupLedData")
    assert (lighting[LIGHT_WORKING], lighting[LIGHT_SLEEPING]) == (0, 0)

    vm.enter_setup()
    vm.wait_for_text("BIOS Information")
    assert not vm.find_text("Boot Priority")


def step(vm, *keys, until):
    vm.press(*keys)
    vm.wait_for_text(until)


def open_start_page(vm):
    """Leaving setup without saving ends there."""
    vm.press("f7")
    vm.wait_for_text("Asset Tag")
    vm.press("esc")
    vm.wait_for_text("Quit without saving?")
    vm.press("ret")
    return [vm.wait_for_text(text)[0] for text in START_TILES]


def test_the_start_page_keeps_the_order_its_buttons_are_dragged_into(vm):
    vm.stick.put("shell.efi", FIRMWARE / "returning_loader.efi")
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    places = open_start_page(vm)
    assert places == sorted(places)

    # Without a shell in the firmware, the one on a drive runs, and the page is back when it returns.
    vm.click_text("EFI Shell")
    assert started_from(vm) == "STICK"
    vm.move(*CLEAR_OF_THE_TILES)
    vm.wait_for_text("Continue Boot")

    setup_tile, boot_tile = vm.find_text("Enter Setup"), vm.find_text("Continue Boot")
    drag(vm, setup_tile, (boot_tile[0] + START_TILE_OVERSHOOT, boot_tile[1]))
    vm.move(*CLEAR_OF_THE_TILES)
    vm.click_text("Enter Setup")
    vm.wait_for_text("Boot Priority")
    vm.press("f10", "ret")
    vm.wait_for_reset()
    assert vm.variables.get("FPLayoutOrder", LAYOUT_ORDER_GUID) == struct.pack("<5H", 6, 5, 7, 8, 9)

    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    setup_place, boot_place, *others = open_start_page(vm)
    assert boot_place < setup_place < min(others)

    # A language is stored as it is chosen, and is no change that quitting without saving takes back.
    vm.click_text("Enter Setup")
    vm.wait_for_text("Boot Priority")
    choose_language(vm, "home", *["down"] * GERMAN_PLACE)
    vm.wait_until(lambda: vm.variables.get("PlatformLang") == b"de-DE\0", "German stored")
    step(vm, "f7", until="Inventarnummer")
    step(vm, "esc", until="Ohne Speichern beenden?")
    step(vm, "ret", until="Start fortsetzen")
    assert vm.variables.get("PlatformLang") == b"de-DE\0"
