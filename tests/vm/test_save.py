"""What a save writes, as the review and the log tell it; a form that refuses; a power cut in the middle."""

import os
import re
import signal
import time

import test_quick_mode as quick
import test_setup as setup
import test_setup_tools as tools
from machine import FIRMWARE
from nvram import RUNTIME

# An adapter whose option ROM brings a form of its own, on the stock network stack.
IPXE_ROM = "/usr/lib/ipxe/qemu/efi-e1000.rom"
IPXE_NETWORK = ["-netdev", "user,id=net,restrict=on", "-device", f"e1000,netdev=net,romfile={IPXE_ROM}"]
IPXE_FORM = "iPXE (52:54:00:12:34:56)"
BOOT_URI = "http://boot.test/x.efi"
# The review's list and the message of a refused save.
REVIEW_LIST = (256, 323, 768, 578)
MESSAGE = (200, 240, 824, 540)


def is_boot_option(name, uri, value):
    return re.fullmatch(r"Boot[0-9A-F]{4}", name) is not None and uri.encode() in value


def option_description(load_option):
    """What follows the attributes and the length of the device path, up to its terminator."""
    text = load_option[6:]
    end = next(i for i in range(0, len(text) - 1, 2) if text[i : i + 2] == b"\0\0")
    return text[:end].decode("utf-16-le")


def start_with_forms(vm):
    """Quick mode, with the network stack, an iPXE adapter and a second boot drive."""
    vm.switch_network_stack_on()
    vm.stick.put("EFI/BOOT/BOOTX64.EFI", FIRMWARE / "returning_loader.efi")
    vm.power_on(network=IPXE_NETWORK)
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")


def change_tuning_order_and_resolution(vm):
    """A board setting (the tuning profile), the boot order (dragged) and a stock driver's store."""
    vm.click(*quick.TUNING_BUTTON)
    vm.wait_until(lambda: quick.shows_optimal_tuning(vm), "the optimal tuning")
    quick.drag(vm, quick.SECOND_BOOT_ROW, quick.ABOVE_BOOT_ROWS)
    setup.step(vm, "f7", until="Asset Tag")
    setup.step(vm, "right", "right", until="Trusted Computing")
    # Last in the list, with the network stack on or off.
    vm.press("end")
    setup.click(vm, "Platform Configuration", until="Commit Changes")
    setup.click_value(vm, "Change Preferred")
    vm.wait_for_text("800x600")
    vm.press("down", "ret")


def change_quick_mode_and_forms(vm):
    """Those, and a boot URI and an iPXE field."""
    change_tuning_order_and_resolution(vm)
    vm.press("esc")
    setup.open_platform_form(vm, "HTTP Boot Configuration", until="Internet Protocol")
    vm.click(setup.VALUE_COLUMN, vm.wait_for_text("Internet Protocol")[1] + 38)
    vm.type(BOOT_URI)
    vm.press("ret", "esc")
    setup.open_platform_form(vm, IPXE_FORM, until="MTU")
    setup.click_value(vm, "MTU")
    vm.type("1400")
    vm.press("ret")


def test_the_review_and_the_log_list_every_change_and_a_refused_form_can_be_dropped(vm):
    start_with_forms(vm)
    order = quick.boot_order(vm)
    change_quick_mode_and_forms(vm)
    setup.step(vm, "f10", until="Save configuration and reset")
    for line in ("Performance Tuning", "Change Preferred Resolution", "MTU", "Boot URI", "Boot order"):
        vm.wait_for_text(line, REVIEW_LIST)
    vm.screenshot().save(vm.folder / "review.png")

    # iPXE refuses its field, as it does to the platform's browser: of the board's own variables nothing is
    # written yet.
    stored = [vm.variables.get(name) for name in ("Setup", "BiosEventLog")]
    vm.press("ret")
    vm.wait_for_text("Drop the changes", MESSAGE)
    # Out of the way of the form's name, which the pointer may stand on.
    vm.move(*setup.EMPTY_SPOT)
    vm.wait_for_text(IPXE_FORM, MESSAGE)
    assert [vm.variables.get(name) for name in ("Setup", "BiosEventLog")] == stored
    vm.press("ret")
    vm.wait_for_reset()

    setup_variable = vm.variables.get("Setup", quick.SETUP_GUID)
    assert setup_variable[quick.TUNING_MODE] == quick.OPTIMAL
    assert quick.boot_order(vm) != order
    assert vm.variables.get("PlatformConfig")
    # The HTTP boot driver makes a boot option whose device path ends in the URI as it takes its store, and the
    # save keeps that option in BootOrder.
    (http,) = [key[0] for key, value in vm.variables.values().items() if is_boot_option(key[0], BOOT_URI, value)]
    assert int(http[4:], 16) in quick.boot_order(vm)
    log = vm.variables.get("BiosEventLog").decode("utf-16-le").split("\0")[:-1]
    assert any(line.startswith("Boot URI []->[") for line in log)
    # Whole names only: where the record has no room, it says how many more there are.
    order_line = next(line for line in log if line.startswith("Boot order ["))
    assert re.fullmatch(r"Boot order \[[^]]*\]->\[[^]]*\]", order_line), order_line
    assert not any(line.startswith("MTU") for line in log)
    assert vm.variables.get("SaveJournal") is None

    # The boot menu lists it.
    vm.enter_setup(key="f8")
    vm.wait_for_text("Please select boot device")
    vm.wait_for_text(option_description(vm.variables.get(http)))
    vm.click(*vm.wait_for_text("Enter Setup"))
    vm.wait_for_text("Boot Priority")
    setup.step(vm, "f7", until="Asset Tag")
    setup.click(vm, "Last Modified", until="Boot URI")
    for line in ("Performance Tuning", "Change Preferred Resolution", "Boot order"):
        vm.wait_for_text(line, REVIEW_LIST)
    vm.screenshot().save(vm.folder / "last_modified.png")


# What a save of these changes may write, besides the three that the cut test follows.
SAVE_RECORDS = {"BiosEventLog", "MyFav", "FPLayoutOrder", "VARSTORE_OCMR_SETTINGS_NAME"}
# The count of saves is the save's own, and a cut is completed with it.
JOURNALED = ("Setup", "BootOrder", "SetUpdateCountVar")
# What the stock firmware writes as it starts: its monotonic counter, the DHCP client id and the adapter's
# network settings.
FIRMWARE_RECORDS = {"MTC", "ClientId", "525400123456"}
THROUGH_ITS_DRIVER = "PlatformConfig"
CUT_POINTS = (0, 2)


def changed(before, after):
    return {key for key in before.keys() | after.keys() if before.get(key) != after.get(key)}


def save_and_cut(vm, writes_after_journal):
    """Confirms the save and kills the machine once that many variables have changed after the journal was
    stored. False when the save ended first."""
    before = vm.variables.values()
    vm.press("ret")
    deadline = time.monotonic() + vm.patience
    while time.monotonic() < deadline:
        now = vm.variables.values()
        journal = any(name == "SaveJournal" for name, _ in now)
        written = {key for key in changed(before, now) if key[0] != "SaveJournal"}
        if journal and len(written) >= writes_after_journal:
            os.kill(vm.pid, signal.SIGKILL)
            return True
        if written and not journal:
            return False
        time.sleep(0.005)
    raise AssertionError("the save never began")


def start_quick_mode(vm, first_words="Boot Priority"):
    vm.stick.put("EFI/BOOT/BOOTX64.EFI", FIRMWARE / "returning_loader.efi")
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text(first_words)


def test_a_save_cut_by_a_power_loss_is_completed_or_the_user_is_told(vm, tmp_path):
    # A clean save gives the values that every cut must reach or leave.
    start_quick_mode(vm)
    untouched = vm.variables.values()
    change_tuning_order_and_resolution(vm)
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    vm.power_off()
    saved = vm.variables.values()
    follows = set(JOURNALED) | {THROUGH_ITS_DRIVER} | SAVE_RECORDS
    assert {name for name, _ in changed(untouched, saved)} <= follows

    for writes in CUT_POINTS:
        board = type(vm)(tmp_path / f"cut{writes}")
        try:
            start_quick_mode(board)
            before = board.variables.values()
            change_tuning_order_and_resolution(board)
            setup.step(board, "f10", until="Save configuration and reset")
            if not save_and_cut(board, writes):
                continue
            board.power_off()
            # Every variable reads whole, and only what the save writes has changed.
            cut = board.variables.values()
            assert {name for name, _ in changed(before, cut)} <= follows | {"SaveJournal"}

            start_quick_mode(board, first_words="Interrupted save")
            told_missing = board.find_text("may not have been saved")
            board.screenshot().save(board.folder / "told.png")
            now = board.variables.values()
            assert board.variables.get("SaveJournal") is None
            for key, value in now.items():
                if key[0] in JOURNALED:
                    assert value == saved[key], key
                elif key[0] == THROUGH_ITS_DRIVER and value != saved.get(key):
                    assert told_missing
            assert {name for name, _ in changed(before, now)} <= follows | FIRMWARE_RECORDS
        finally:
            board.power_off()


# The halves of a row's switch, the chosen one the lighter, and the rows of the first two disks.
SWITCH_ON_X, SWITCH_OFF_X = 618, 713
DISK_ROWS = (329, 367)
RAM_DISK_SIZE = "1000"


def brightness(vm, x, y):
    box = vm.screenshot().convert("L").crop((x - 30, y - 8, x + 30, y + 8))
    return sum(box.getdata()) / (box.width * box.height)


def test_a_driver_that_rebuilds_its_forms_shows_its_own_values(vm):
    """The RAM disk form numbers its disks afresh when one is removed, and resets its size for each new one."""
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    setup.step(vm, "f7", until="Asset Tag")
    setup.step(vm, "right", "right", until="Trusted Computing")
    vm.press("end")
    setup.click(vm, "RAM Disk Configuration", until="Create raw")
    for _ in range(3):
        setup.click(vm, "Create raw", until="Create & Exit")
        vm.wait_for_text(RAM_DISK_SIZE, (setup.VALUE_COLUMN - 60, 160, 810, 200))
        setup.click(vm, "Create & Exit", until="Create raw")
    vm.wait_for_text("RAM Disk 2")

    vm.click(SWITCH_ON_X, vm.wait_for_text("RAM Disk 0")[1])
    setup.click(vm, "Remove selected", until="RAM Disk 1")
    vm.wait_until(lambda: not vm.find_text("RAM Disk 2"), "two disks left")
    vm.screenshot().save(vm.folder / "removed.png")
    for y in DISK_ROWS:
        assert brightness(vm, SWITCH_OFF_X, y) > brightness(vm, SWITCH_ON_X, y), y


RUN_TIME_FORMS_GUID = "3C1D7E2A-5B94-4F08-A6E3-91D0B2C47F15"
# The 32-byte store of those forms, which storage lacks: zeros, and the default 3 of its number at offset 4.
RUN_TIME_STORE_SAVED = bytes(4) + b"\3" + bytes(27)


def test_forms_that_come_while_setup_runs_save_their_whole_store(vm):
    vm.stick.put("shell.efi", FIRMWARE / "forms_publisher.efi")
    vm.power_on()
    vm.enter_setup()
    vm.wait_for_text("Boot Priority")
    quick.open_start_page(vm)
    vm.click_text("EFI Shell")
    vm.wait_for_log("forms publisher: published")
    vm.move(*quick.CLEAR_OF_THE_TILES)
    vm.click_text("Enter Setup")
    vm.wait_for_text("Boot Priority")
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.press("ret")
    vm.wait_for_reset()
    assert vm.variables.get("RunTimeForms", RUN_TIME_FORMS_GUID) == RUN_TIME_STORE_SAVED


# The stock iSCSI driver's attempt form, for the board's one adapter.
ISCSI_ADAPTER = "MAC 52:54:00:12:34:56"
ISCSI_GUID = "59324945-EC44-4C0D-B1CD-9DB139DF070C"
ISCSI_MODE_LIST, ISCSI_MODE_ENABLED = (571, 243, 805, 321), (607, 282)
DHCP_ON_COLUMN = 618
OLD_CHAP_SECRET, NEW_CHAP_SECRET = "ChapSecret1234", "NewSecret56789"
SAVE_ATTEMPT_DONE = "Attempt Configuration: Save Changes [done]"
# Below the review's first row.
REVIEW_BELOW_FIRST_ROW = (260, 352, 764, 574)


def open_iscsi_configuration(vm):
    vm.enter_advanced_mode()
    setup.step(vm, "right", "right", until="Trusted Computing")
    setup.open_platform_form(vm, "iSCSI Configuration", until="Add an Attempt")


def fill_in(vm, prompt, text):
    setup.click_value(vm, prompt)
    vm.type(text)
    vm.press("ret")
    vm.move(*setup.EMPTY_SPOT)


def change_chap_secret(vm, secret):
    """On the attempt form's second page, where the secret's box shows stars."""
    vm.press("pgdn")
    setup.click_value(vm, "CHAP Secret")
    vm.press("end", *["backspace"] * 16)
    fill_in(vm, "CHAP Secret", secret)


def add_iscsi_attempt(vm):
    """An enabled attempt on DHCP, with a target and a CHAP secret, stored by the driver's own Save Changes."""
    fill_in(vm, "iSCSI Initiator Name", "iqn.2026-12.test:board")
    setup.click(vm, "Add an Attempt", until=ISCSI_ADAPTER)
    setup.click(vm, ISCSI_ADAPTER, until="iSCSI Mode")
    setup.click_value(vm, "iSCSI Mode")
    vm.wait_for_text("Enabled for MPIO", ISCSI_MODE_LIST)
    vm.click(*ISCSI_MODE_ENABLED)
    vm.move(*setup.EMPTY_SPOT)
    vm.wait_until(lambda: not vm.find_text("Enabled for MPIO", ISCSI_MODE_LIST), "the mode's list closed")
    vm.click(DHCP_ON_COLUMN, vm.wait_for_text("Enable DHCP")[1])
    vm.move(*setup.EMPTY_SPOT)
    vm.wait_for_text("Get target info via DHCP")
    vm.press("pgdn")
    fill_in(vm, "Target Name", "iqn.2026-12.test:disk")
    fill_in(vm, "Target Address", "10.0.2.2")
    fill_in(vm, "CHAP Name", "board")
    fill_in(vm, "CHAP Secret", OLD_CHAP_SECRET)
    setup.click(vm, "Save Changes", until=ISCSI_ADAPTER)


def test_a_changed_chap_secret_is_reviewed_and_logged_by_its_prompt_alone(vm):
    """An existing iSCSI attempt whose secret alone is changed: one row, by its prompt and without a value, and
    no byte of either secret where the operating system can read it."""
    vm.switch_network_stack_on()
    vm.power_on()
    open_iscsi_configuration(vm)
    add_iscsi_attempt(vm)
    vm.press("esc")
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.wait_for_text("CHAP Secret [changed]", REVIEW_LIST)
    vm.press("ret")
    vm.wait_for_reset()

    open_iscsi_configuration(vm)
    setup.click(vm, "Attempt 1", until="iSCSI Mode")
    change_chap_secret(vm, NEW_CHAP_SECRET)
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.wait_for_text("CHAP Secret [changed]", REVIEW_LIST)
    vm.screenshot().save(vm.folder / "review.png")
    below = vm.screenshot().crop(REVIEW_BELOW_FIRST_ROW)
    assert len(below.getcolors()) == 1, "the review lists more than the secret"
    # Setup hands the form back to the driver at the save, but the driver stores an attempt's fields only
    # through its own Save Changes: without it, the old secret stays.
    vm.press("esc")
    vm.wait_until(lambda: not vm.find_text("Save configuration and reset"), "the review closed")
    setup.click(vm, "Save Changes", until="Add an Attempt")
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.wait_for_text("Save Changes [done]", REVIEW_LIST)
    vm.screenshot().save(vm.folder / "review_saved.png")
    vm.press("ret")
    vm.wait_for_reset()
    vm.power_off()

    log = vm.variables.get("BiosEventLog")
    assert log.decode("utf-16-le").split("\0")[1:-1] == ["CHAP Secret [changed]", SAVE_ATTEMPT_DONE]
    secrets = [form for text in (OLD_CHAP_SECRET, NEW_CHAP_SECRET) for form in tools.readable_forms(text)]
    assert not [form for form in secrets if form in log]
    # The new secret is stored, in the driver's own variable alone, which the operating system cannot read.
    holders = [key for key, value in vm.variables.values().items() if any(form in value for form in secrets)]
    assert holders == [("Attempt 1", ISCSI_GUID)]
    attempt = vm.variables.find(*holders[0])
    assert NEW_CHAP_SECRET.encode() in attempt.value and not attempt.attributes & RUNTIME
