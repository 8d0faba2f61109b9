"""The setup's tools on real firmware: passwords, favourites, search, the on-screen keyboard and profiles,
judged by the screen, by NVRAM and by the stick's files."""

import hashlib
import re
import struct
import subprocess
import time
import zlib

from harness import SETUP_ENTERED
from machine import MIB, Disk, drive_arguments

ENGINE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
VEMO_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
ADMINISTRATOR_PASSWORD = slice(40, 80)
POST_LOGO_MODE = 80
FAST_BOOT, ASSET_TAG = 4, 64
PASSWORD_PROMPT = "03051006"

VALUE_COLUMN = 700
# Between a row's prompt and its value, where a focused row of a tree or of a list shows its tint.
ROW_MIDDLE, FOCUS_GREEN = 600, 70
EMPTY_SPOT = (920, 670)
# Where the language list opens, and where its German entry lies.
LANGUAGE_BOX, GERMAN = (687, 375), (607, 273)

# The stores that a profile holds, in its order; of the engine's, only what follows the passwords.
PROFILE_STORES = [
    ("Timeout", SETUP_GUID),
    ("BRKKSUSetup", ENGINE_GUID),
    ("Setup", SETUP_GUID),
    ("SetupLedData", SETUP_GUID),
    ("NetworkStackVar", None),
    ("UsbSupport", SETUP_GUID),
    ("SecureBootSetup", None),
    ("VARSTORE_OCMR_SETTINGS_NAME", None),
    ("Nimbo", SETUP_GUID),
]
PROFILE_HEADER_SIZE = 16
# The rows of the profile page's list of drives.
FIRST_DRIVE, SECOND_DRIVE = (100, 245), (100, 271)


def step(vm, *keys, until):
    vm.press(*keys)
    vm.wait_for_text(until)


def save_and_reset(vm, question="Save configuration and reset"):
    step(vm, "f10", until=question)
    vm.press("ret")
    vm.wait_for_reset()


def open_administrator_password(vm, until):
    step(vm, "end", "ret", until="Set Administrator Password")
    step(vm, "down", "ret", until=until)


def test_a_password_set_in_the_dialog_is_asked_for_at_the_next_start(vm):
    vm.power_on()
    vm.enter_advanced_mode()
    open_administrator_password(vm, until="Create New Password")
    assert vm.find_text("Enter Current Password") is None
    # A space is a password's character: the prompt at the next start takes it.
    vm.type("ab cd\nab cd\n\n")
    vm.wait_for_text("Installed")
    save_and_reset(vm)
    stored = vm.variables.get("BRKKSUSetup", ENGINE_GUID)[ADMINISTRATOR_PASSWORD]
    assert any(stored)
    # The log, which the operating system can read, names the password and holds none of its bytes.
    log = vm.variables.get("BiosEventLog")
    assert log.decode("utf-16-le").split("\0")[1:-1] == ["Set Administrator Password [changed]"]
    for secret in (stored[:4], *readable_forms("abc")):
        assert secret not in log, secret

    vm.wait_for_log("board: ready")
    vm.wait_for_log(PASSWORD_PROMPT, meanwhile=lambda: vm.press("f2"))
    # Asked for on the way into setup, whose screen mode the text console had not been told of.
    screen = vm.wait_until(lambda: vm.find_text("Enter Password") and vm.screenshot(), "the password box")
    box = [x for x in range(screen.width) if is_box_blue(screen.getpixel((x, screen.height // 2)))]
    # Within a column of the middle.
    assert abs((box[0] + box[-1]) / 2 - screen.width / 2) <= 12, (box[0], box[-1], screen.size)
    vm.type("AB CD\n")
    vm.wait_for_log(SETUP_ENTERED)
    vm.wait_for_text("Boot Priority")
    step(vm, "f7", until="Asset Tag")

    open_administrator_password(vm, until="Enter Current Password")
    vm.type("xyz\n\n\n")
    step(vm, "ret", until="Invalid Current Password. Retry?")
    step(vm, "ret", until="Enter Current Password")
    vm.type("ab cd\n\n\n")
    step(vm, "ret", until="Clear Old Password. Continue?")
    vm.press("ret")
    vm.wait_for_text("Not installed")
    save_and_reset(vm)
    assert not any(vm.variables.get("BRKKSUSetup", ENGINE_GUID)[ADMINISTRATOR_PASSWORD])


def readable_forms(text):
    """The bytes by which a secret could be read where it lies: plain and UTF-16, as typed and upper-case."""
    return [case.encode(coding) for case in (text, text.upper()) for coding in ("ascii", "utf-16-le")]


def is_box_blue(pixel):
    red, green, blue = pixel
    return blue > 120 and red < 40 and green < 40


def focus_tint(screen, y):
    """The colour of a row's left end, where a focused row is lighter."""
    return screen.getpixel((20, y))


def move_focus_to(vm, text, key="down", most=12):
    """Presses the key until the row of the text has the focus, so that a key lost under load does no harm."""
    y = vm.wait_for_text(text)[1]
    for _ in range(most):
        for _ in range(10):
            # The focus tint is the only green in a row's empty middle.
            if vm.screenshot().getpixel((ROW_MIDDLE, y))[1] > FOCUS_GREEN:
                return
            time.sleep(0.1)
        vm.press(key)
    raise AssertionError(f"the focus never reached {text!r}")


def test_a_favourite_and_a_setting_found_in_another_language_are_saved(vm):
    vm.power_on()
    vm.enter_advanced_mode()
    step(vm, "f3", until="Memory Frequency")
    vm.click_text("Delete All")
    vm.wait_until(lambda: vm.variables.get("CheckFavDelAll", VEMO_GUID) == b"\x01", "Delete All stored")

    # Advanced, Onboard Devices, Serial Port, Interrupt: two levels down, added twice.
    vm.click_text("Advanced")
    vm.move(*EMPTY_SPOT)
    move_focus_to(vm, "Onboard Devices")
    vm.press("right")
    move_focus_to(vm, "Serial Port")
    vm.press("right")
    move_focus_to(vm, "Interrupt (hex)")
    vm.press("ret", "ret")
    vm.wait_until(lambda: vm.variables.get("CheckFavDelAll", VEMO_GUID) == b"\x00", "an addition stored")
    step(vm, "esc", until="System Language")

    step(vm, "f9", until="Search")
    vm.type("a\n")
    vm.wait_for_text("A query requires a minimum of two characters.")
    vm.press("ret")
    # Keys that come while the message closes would be taken with the Enter as one.
    vm.wait_until(lambda: not vm.find_text("A query requires"), "the message closed")
    vm.press("backspace")
    vm.type("zzq\n")
    vm.wait_for_text("Your Search 'ZZQ' did not match any results.")
    vm.press("ret", "esc")

    vm.click(*LANGUAGE_BOX)
    vm.click(*GERMAN)
    vm.move(*EMPTY_SPOT)
    vm.wait_for_text("Erweiterter Modus")
    step(vm, "f9", until="Suche")
    vm.type("boot\n")
    vm.wait_for_text("Schnellstart")
    assert vm.find_text("Fast Boot") is None
    # Past OK and Exit to the first result, and down to fast boot.
    vm.press("tab", "tab", "tab")
    move_focus_to(vm, "Schnellstart")
    vm.type("+")
    vm.wait_for_text("Aktiviert")
    vm.press("esc")
    save_and_reset(vm, question="Konfiguration speichern")
    assert vm.variables.get("Setup", SETUP_GUID)[FAST_BOOT] == 1
    assert len(vm.variables.get("MyFav", VEMO_GUID)) == 6

    vm.enter_setup()
    vm.wait_for_text("Startreihenfolge")
    step(vm, "f7", until="Inventarnummer")
    step(vm, "f3", until="Interrupt (hex)")
    vm.press("tab", "f4")
    vm.wait_for_text("Serielle Schnittstelle")
    screen = vm.screenshot()
    interrupt, address = vm.find_text("Interrupt (hex)"), vm.find_text("E/A-Adresse (hex)")
    assert focus_tint(screen, interrupt[1]) != focus_tint(screen, address[1])


KEYBOARD_SIZE = (600, 170)
# Where the keyboard first stands, and the orange title above it by which it is dragged.
KEYBOARD_AT = (212, 594)
TITLE_HEIGHT, BORDER = 34, 2
ORANGE = (0xF0, 0x80, 0x40)


def key_middle(label, left, top, digits=False):
    """The board's keyboard shares out each row's width: two shares for a character key."""
    keys = lambda characters: [(character, 2) for character in characters]
    rows = (
        [
            keys("12345") + [("Back", 4)],
            keys("67890") + [("Enter", 4)],
            [("Esc", 3)] + keys("-.") + [("Left", 2), ("Right", 2), ("Del", 3)],
        ]
        if digits
        else [
            keys("`1234567890-=") + [("Back", 4)],
            [("Tab", 3)] + keys("qwertyuiop[]\\"),
            [("Del", 3)] + keys("asdfghjkl;'") + [("Enter", 4)],
            [("Shift", 5)] + keys("zxcvbnm,./") + [("Shift", 5)],
            [("Esc", 3), (" ", 16), ("Left", 2), ("Up", 2), ("Down", 2), ("Right", 2)],
        ]
    )
    width, height = KEYBOARD_SIZE
    for row, names in enumerate(rows):
        total, taken = sum(share for _, share in names), 0
        for name, share in names:
            start, taken = taken, taken + share
            if name == label:
                x = (width * start // total + width * taken // total) // 2
                y = (height * row // len(rows) + height * (row + 1) // len(rows)) // 2
                return left + x, top + y
    raise KeyError(label)


def test_the_on_screen_keyboard_types_where_it_is_dragged(vm):
    vm.power_on(drives=drive_arguments(vm.disk, "sata"))
    vm.enter_advanced_mode()
    step(vm, "f12", until="Screen Capture Failed")
    vm.press("ret")

    vm.click(VALUE_COLUMN, vm.wait_for_text("Asset Tag")[1])
    title = (KEYBOARD_AT[0] + 100, KEYBOARD_AT[1] - TITLE_HEIGHT // 2)
    vm.wait_until(lambda: vm.screenshot().getpixel(title) == ORANGE, "the keyboard")
    # The comma lies over the button that would switch to Quick mode.
    for key in "desk,":
        vm.click(*key_middle(key, *KEYBOARD_AT))

    vm.move(*title)
    vm.button(True)
    for x in range(title[0] + 100, 1024, 100):
        vm.move(x, title[1])
    vm.button(False)
    snapped = (1024 - BORDER - KEYBOARD_SIZE[0], KEYBOARD_AT[1])
    screen = vm.screenshot()
    assert (screen.getpixel((1023, title[1])), screen.getpixel((snapped[0] - BORDER, title[1]))) == (ORANGE, ORANGE)
    assert screen.getpixel((snapped[0] - BORDER - 1, title[1])) != ORANGE
    vm.click(*key_middle("1", *snapped))
    vm.click(*key_middle("Enter", *snapped))
    vm.move(*EMPTY_SPOT)
    vm.wait_until(lambda: vm.screenshot().getpixel((1000, title[1])) != ORANGE, "the keyboard gone")
    vm.wait_for_text("desk,1")
    assert vm.find_text("Advanced Mode")

    # A number in decimal gets the digits.
    vm.click_text("Boot")
    vm.click_text("Boot Configuration")
    vm.click(VALUE_COLUMN, vm.wait_for_text("POST Delay Time")[1])
    vm.wait_until(lambda: vm.screenshot().getpixel((1000, title[1])) == ORANGE, "the digits")
    for key in ("Back", "7", "Enter"):
        vm.click(*key_middle(key, *snapped, digits=True))
    # Its Enter closes the keyboard, and F10 is for the page beneath.
    vm.wait_until(lambda: vm.screenshot().getpixel((1000, title[1])) != ORANGE, "the digits gone")
    save_and_reset(vm)
    assert vm.variables.get("Timeout", SETUP_GUID) == b"\x07\x00"
    assert vm.variables.get("Setup", SETUP_GUID)[ASSET_TAG:].decode("utf-16-le").startswith("desk,1\0")


def profile_of_stored_settings(vm):
    """What the board's profile of the settings in NVRAM holds after its header, and before its CRC-32."""
    parts = [vm.variables.get(name, guid) for name, guid in PROFILE_STORES]
    parts[1] = parts[1][POST_LOGO_MODE:]
    return b"".join(parts)


def set_asset_tag(vm, old, new):
    vm.click(178, 102)
    vm.click(VALUE_COLUMN, vm.wait_for_text("Asset Tag")[1])
    vm.press(*["backspace"] * len(old))
    vm.type(new + "\n")
    vm.move(*EMPTY_SPOT)
    vm.wait_for_text(new)


def open_user_profiles(vm):
    vm.click_text("Tools")
    vm.click_text("User Profiles")
    vm.move(*EMPTY_SPOT)
    vm.wait_for_text("Save Profile")


def leave_user_profiles(vm):
    step(vm, "esc", until="Do you want to exit")
    vm.press("ret")
    # A click that follows is for the tab beneath the question, not for the question.
    vm.wait_until(lambda: not vm.find_text("Do you want to exit"), "the question closed")


def dismiss(vm, message):
    vm.wait_for_text(message)
    vm.press("ret")


def stick_arguments(disk, number, *options):
    drive = ",".join(["if=none", f"id=usb{number}", "format=raw", *options, f"file={disk.path}"])
    return ["-drive", drive, "-device", f"usb-storage,removable=on,serial=VEMO{number},drive=usb{number},id=stick{number}"]


def test_a_profile_loads_back_past_a_screenshot_and_a_lost_stick_loses_nothing(vm):
    # The root lists them in this order, and the profile after them.
    vm.stick.put("bad.CMO", b"VCMO" + bytes(100))
    vm.stick.put("many/unlisted.txt", b"")
    drives = drive_arguments(vm.disk, "sata") + stick_arguments(vm.stick, 0)
    vm.power_on(drives=drives)
    vm.enter_advanced_mode()
    # What follows the tag keeps the caret of its box off the letters that are read back.
    set_asset_tag(vm, "", "kept 1")
    open_user_profiles(vm)
    for name, outcome in ("..\\x", "failed to save the profile"), ("one", "saved successfully"):
        step(vm, "f2", until="Save as a new file")
        vm.type(name + "\n")
        dismiss(vm, outcome)
    vm.power_off()

    # The sound copy is entry 300 of a folder; all before it are damaged.
    profile = vm.stick.get("one.CMO")
    damaged = profile[:100] + bytes([profile[100] ^ 1]) + profile[101:]
    for number in range(299):
        vm.stick.put(f"many/{number}.cmo", damaged)
    vm.stick.put("many/good.cmo", profile)

    vm.power_on(drives=drives)
    vm.enter_advanced_mode()
    open_user_profiles(vm)
    # Choosing the drive lists its root.
    vm.press("ret", "ret")
    dismiss(vm, "Do you want to load the BIOS settings?")
    dismiss(vm, "(File has been damaged)")
    vm.press("down", "down", "ret")
    vm.wait_for_text("Do you want to load the BIOS settings?")
    step(vm, "f12", until="Please select the USB")
    vm.press("ret")
    dismiss(vm, "Image saved in")
    dismiss(vm, "Do you want to load the BIOS settings?")
    dismiss(vm, "BIOS settings loaded successfully!")
    # The screenshot had a list of drives of its own.
    vm.click(*FIRST_DRIVE)
    vm.press("down", "ret")
    vm.wait_for_text("0.cmo")
    vm.press("end", "ret")
    dismiss(vm, "Do you want to load the BIOS settings?")
    dismiss(vm, "BIOS settings loaded successfully!")

    vm.qmp("device_del", id="stick0")
    step(vm, "f2", until="Save as a new file")
    vm.type("two\n")
    dismiss(vm, "USB flash drive with NTFS format is not supported.")
    leave_user_profiles(vm)
    vm.click(178, 102)
    vm.wait_for_text("kept")
    save_and_reset(vm)
    vm.power_off()

    picture, *profiles = sorted(name for name in vm.stick.names() if "/" not in name.rstrip("/"))
    assert re.fullmatch(r"\d{12}\.BMP", picture) and len(vm.stick.get(picture)) == 1024 * 768 * 4 + 54
    assert profiles == ["bad.CMO", "many/", "one.CMO"] and vm.stick.get("one.CMO") == profile
    assert struct.unpack("<I", profile[-4:])[0] == zlib.crc32(profile[:-4])
    assert profile[PROFILE_HEADER_SIZE:-4] == profile_of_stored_settings(vm)


def bytes_free(disk):
    return int(re.search(r"([\d ]+) bytes free", disk._mtools("mdir", "::").decode())[1].replace(" ", ""))


def test_a_full_or_protected_stick_keeps_the_profile_it_has(vm):
    """Neither stick has room for a profile, which is far larger than a cluster."""
    protected, full = Disk(vm.folder / "protected.img", "LOCKED"), Disk(vm.folder / "full.img", "FULL", MIB)
    for stick in protected, full:
        stick.put("one.CMO", b"old")
    full.put("filler", bytes(bytes_free(full) - 512))
    sticks = stick_arguments(protected, 0, "readonly=on") + stick_arguments(full, 1)
    vm.power_on(drives=drive_arguments(vm.disk, "sata") + sticks)
    vm.enter_advanced_mode()
    open_user_profiles(vm)

    failures = {"failed to save the profile", "USB flash drive with NTFS format is not supported."}
    seen = set()
    for drive in range(2):
        # The first drive's root is listed at the start.
        if drive:
            vm.click(*SECOND_DRIVE)
        step(vm, "f2", until="Save as a new file")
        vm.type("one\n")
        seen.add(vm.wait_until(lambda: next(filter(vm.find_text, failures - seen), None), "a failure"))
        vm.press("ret")
    vm.power_off()
    assert seen == failures
    assert [stick.get("one.CMO") for stick in (protected, full)] == [b"old", b"old"]


# The profile page's list of files, and its line of the folder's path.
FILE_LIST, PATH_LINE = (317, 228, 985, 480), (40, 170, 480, 197)
HELD_STICK = "held"


def fat32_stick(path):
    """As sticks come: FAT32, with enough clusters to be one, whose root folder is a chain of clusters too."""
    with open(path, "wb") as image:
        image.truncate(64 * MIB)
    subprocess.run(["mformat", "-F", "-v", "STICK", "-i", path, "::"], check=True)
    return Disk(path)


def keeping_messages_in(path):
    """A launcher that keeps QEMU's own messages in the file as each line is written: there blkdebug says which
    write it holds."""
    return ("sh", "-c", 'exec stdbuf -oL "$@" >"$0"', str(path))


def stick_with_held_writes(disk):
    """The stick, through a node that holds a write where it is told to, until it is let go."""
    image = f"file.driver=blkdebug,file.image.driver=file,file.image.filename={disk.path}"
    drive = f"if=none,id={HELD_STICK},format=raw,{image}"
    return ["-drive", drive, "-device", f"usb-storage,removable=on,serial=VEMO0,drive={HELD_STICK}"]


def copies_at_each_write(vm, messages, disk, start, until):
    """Runs `start`, and holds each write to the stick that follows while it copies the stick's image. Each copy is
    what a power cut at that write leaves: every write before it is on the stick, and it is not. Returns the
    copies, in order, once the text is on the screen."""

    def qemu_io(command):
        vm.qmp("human-monitor-command", **{"command-line": f'qemu-io {HELD_STICK} "{command}"'})

    copies = []
    qemu_io("break write_aio write0")
    start()
    let_go = time.monotonic()

    def next_event():
        if f"Suspended request 'write{len(copies)}'" in messages.read_text():
            return "held"
        # The screen is read once the writes have paused, so that no write waits for it.
        return time.monotonic() - let_go > 1 and vm.find_text(until) and "ended"

    while vm.wait_until(next_event, f"a write, or {until!r}") == "held":
        copy = disk.path.with_name(f"cut{len(copies)}.img")
        subprocess.run(["cp", "--sparse=always", disk.path, copy], check=True)
        copies.append(copy)
        qemu_io(f"break write_aio write{len(copies)}")
        qemu_io(f"resume write{len(copies) - 1}")
        let_go = time.monotonic()
    return copies


def distinct(paths):
    """The first of each content: a write that changed nothing leaves the state that the one before it left."""
    firsts = {}
    for path in paths:
        firsts.setdefault(hashlib.sha256(path.read_bytes()).digest(), path)
    return list(firsts.values())


def listed_volume(vm):
    """The number of the volume whose folder the profile page shows."""
    found = re.search(r"fs(\d+)", vm.read_line(PATH_LINE, "FilePath:fs0123456789\\ "))
    return found and int(found[1])


def has_whole_crc(profile):
    return struct.unpack("<I", profile[-4:])[0] == zlib.crc32(profile[:-4])


def test_a_profile_replaced_through_power_cuts_is_the_old_one_or_the_new(vm):
    """A profile saved over another is cut at each of its writes in turn. At the next start, every stick lists
    the old profile or the new one, whole, and the pieces of the replacement are gone."""
    messages, stick = vm.folder / "qemu.out", fat32_stick(vm.folder / "fat32.img")
    vm.power_on(drives=stick_with_held_writes(stick), launcher=keeping_messages_in(messages))
    vm.enter_advanced_mode()
    open_user_profiles(vm)
    step(vm, "f2", until="Save as a new file")
    vm.type("dflt\n")
    dismiss(vm, "saved successfully")
    leave_user_profiles(vm)
    # The new profile holds another setting.
    set_asset_tag(vm, "", "new 1")
    open_user_profiles(vm)
    vm.wait_for_text("dflt.CMO", FILE_LIST)
    step(vm, "f2", until="Save as a new file")
    vm.type("dflt")
    copies = copies_at_each_write(vm, messages, stick, lambda: vm.press("ret"), until="saved successfully")
    vm.cut_power()
    old, new = Disk(copies[0]).get("dflt.CMO"), stick.get("dflt.CMO")
    assert stick.names() == ["dflt.CMO"] and old != new and has_whole_crc(old) and has_whole_crc(new)

    # One start for all the cuts, each on a stick of its own. With no other drive, the page lists the volumes
    # from fs0 on.
    sticks = [Disk(path) for path in distinct(copies)]
    vm.power_on(drives=[argument for n, cut in enumerate(sticks) for argument in stick_arguments(cut, n)])
    vm.enter_advanced_mode()
    open_user_profiles(vm)
    for number in range(len(sticks)):
        # The page starts on the first drive; choosing one goes on to its files.
        vm.press(*(("shift+tab", "down") if number else ()), "ret")
        vm.wait_until(lambda: listed_volume(vm) == number, f"fs{number}:\\ listed")
        vm.wait_for_text("dflt.CMO", FILE_LIST)
    vm.power_off()
    assert [cut.names() for cut in sticks] == [["dflt.CMO"]] * len(sticks)
    assert {cut.get("dflt.CMO") for cut in sticks} == {old, new}
