"""The board on the platform's Secure Boot build, with a TPM 2.0 and adapters with iPXE's option ROM."""

import re
import subprocess

import test_save as save
import test_setup as setup
from machine import DEFAULT_LOADER_PATH, UNSIGNED_BOOT_LOADER

ATTEMPT_ON, ATTEMPT_OFF = (618, 209), (713, 209)
# The values of the TCG2 form's revision rows, and of the resolution row of the platform's form.
CURRENT_REVISION, ATTEMPTED_REVISION = (420, 256, 820, 278), (570, 286, 820, 312)
PREFERRED_RESOLUTION = (560, 208, 820, 234)
BOOT_TAB = (524, 102)
# Forms of the first adapter.
HTTP_BOOT_FORM = "HTTP Boot Configuration (MAC:52:54:00:12:34:01)"
IPXE_FORM = "iPXE (52:54:00:12:34:01)"
# What the review and the log say of the changes below, in their order, and of turning Secure Boot on again.
CHANGE_LINES = [
    "Attempt Secure Boot [Enabled]->[Disabled]",
    "Change Preferred Resolution for Next Boot [640x480]->[800x600]",
    "Attempt Rev of TPM2 ACPI Table [Rev 4]->[Rev 3]",
    f"Boot URI []->[{save.BOOT_URI}]",
]
SECURE_BOOT_ON_LINE = "Attempt Secure Boot [Disabled]->[Enabled]"
# The keys' reset, which the driver carries out as it is chosen, comes after the settings.
RESET_KEYS_LINE = "Secure Boot Configuration: Reset Secure Boot Keys [done]"
# The RAM disk form's size for a new disk, in hexadecimal, and the value column of "Size (Hex)".
RAM_DISK_SIZE = 0x1000
SIZE_VALUE = (setup.VALUE_COLUMN - 60, 160, 810, 200)
# The sizes that the disks' listed ranges are read to, modulo.
DISK_SIZE_DIGITS = 0x100000


def open_advanced_tab(vm):
    vm.wait_for_text("Asset Tag")
    vm.press("right", "right")
    vm.wait_for_text("Trusted Computing")


def open_form(vm, title, until):
    """One of the other drivers' forms, on the advanced tab, which lists them."""
    vm.wait_until(lambda: vm.find_text(title), repr(title), meanwhile=lambda: vm.press("down"))
    vm.click_text(title)
    vm.wait_for_text(until)


def back_to_the_list(vm):
    """From a form to the top of the advanced tab's list."""
    vm.press("esc", "home")
    vm.wait_for_text("Trusted Computing")


def log_lines(vm):
    """The stored change log's texts, its time stamp first."""
    return vm.variables.get("BiosEventLog").decode("utf-16-le").split("\0")[:-1]


def prompt_of(line):
    """Of a change line; the log's own bytes carry the values, which recognition reads less surely."""
    return line.split(" [")[0]


def open_last_modified(vm, until):
    vm.wait_for_text("Boot Priority")
    setup.step(vm, "f7", until="Asset Tag")
    setup.click(vm, "Last Modified", until=until)


# The RAM disk form, a driver that sends a form and rebuilds its own from its callbacks.


def create_raw_disk(vm, shown_size=RAM_DISK_SIZE, typed_size=None):
    """A new disk starts at the size that the driver holds; a size typed in its place makes the disk."""
    setup.click(vm, "Create raw", until="Create & Exit")
    vm.wait_for_text(f"{shown_size:x}", SIZE_VALUE)
    if typed_size:
        vm.press("down", *["backspace"] * len(f"{shown_size:x}"))
        vm.type(f"{typed_size:x}")
        vm.press("ret")
        vm.wait_for_text(f"{typed_size:x}", SIZE_VALUE)
    setup.click(vm, "Create & Exit", until="Create raw")


def disk_row(number):
    """The words of its row, which the list's heading "Created RAM disk list" does not begin."""
    return f"RAM Disk {number}: [0x"


def disk_size(vm, number):
    """From the range that the form lists for the disk: [first address, last address]. Only the low digits
    count, which recognition reads more surely than the first ones, and which tell the sizes here apart; it may
    also see a gap between two digits."""
    _, y = vm.wait_for_text(disk_row(number))
    text = vm.read_line((0, y - 12, setup.VALUE_COLUMN - 60, y + 12), "0123456789ABCDEFRMiskx[]:, ")
    first, last = re.search(r"\[0x([0-9A-F]+),0x([0-9A-F]+)\]", text.replace(" ", "")).groups()
    return (int(last, 16) - int(first, 16) + 1) % DISK_SIZE_DIGITS


def test_the_adapters_are_named_and_the_ram_disk_forms_show_what_their_driver_holds(secure_vm):
    vm = secure_vm
    vm.stick.put("DISK.IMG", bytes(64 * 1024))
    vm.power_on()
    vm.enter_advanced_mode()
    open_advanced_tab(vm)
    vm.press("end")
    vm.wait_for_text("iPXE (52:54:00:12:34:03)")
    # The network stack's forms stand once for each adapter, and name it.
    vm.wait_for_text("HTTP Boot Configuration (MAC:52:54:00:12:34:03)")
    vm.press("home")
    open_form(vm, "RAM Disk Configuration", until="Create raw")

    # The driver numbers its disks afresh when one is removed.
    for _ in range(3):
        create_raw_disk(vm)
    vm.wait_for_text(disk_row(2))
    vm.click(save.SWITCH_ON_X, vm.wait_for_text(disk_row(0))[1])
    setup.click(vm, "Remove selected", until=disk_row(1))
    vm.wait_until(lambda: not vm.find_text(disk_row(2)), "two disks left")
    vm.screenshot().save(vm.folder / "removed.png")
    for y in save.DISK_ROWS:
        assert save.brightness(vm, save.SWITCH_OFF_X, y) > save.brightness(vm, save.SWITCH_ON_X, y), y
    create_raw_disk(vm, typed_size=0x3000)
    assert disk_size(vm, 2) == 0x3000
    # The driver keeps the last size for the next disk, and the form shows the size that it makes.
    create_raw_disk(vm, shown_size=0x3000)
    assert disk_size(vm, 3) == 0x3000

    # The platform's file explorer, which the driver sends from its callback, is a page of setup's, at its
    # resolution, for keys and the mouse; the file chosen, the user is back on the form.
    vm.screenshot().save(vm.folder / "before_explorer.png")
    setup.click(vm, "Create from file", until="Advanced File Explorer")
    vm.screenshot().save(vm.folder / "explorer.png")
    assert vm.screenshot().size == (1024, 768) and vm.find_text("Hardware Monitor")
    setup.step(vm, "down", "ret", until="DISK.IMG")
    setup.click(vm, "DISK.IMG", until=disk_row(4))
    vm.screenshot().save(vm.folder / "after_explorer.png")
    assert vm.find_text("Create from file") and not vm.find_text("File Explorer")
    assert disk_size(vm, 4) == 64 * 1024


def under_pointer(vm, at):
    """What the pointer's picture covers when it stands at `at`, once two looks in a row agree: a switch may
    still be sliding."""
    looks = [None]

    def settled():
        looks.append(vm.screenshot().crop((*at, at[0] + 32, at[1] + 32)).tobytes())
        return looks[-1] == looks[-2]

    vm.wait_until(settled, "the screen at rest")
    return looks[-1]


def answer_platform_box(vm, words, *keys, click):
    """The platform's Secure Boot form asks in boxes of its own on the text console, which take only the
    keyboard. A click meanwhile is for the box, and no page of setup's takes it afterwards; setup paints the
    box over, and draws the pointer where the click left it."""
    vm.wait_for_text(words)
    name = words.split()[-1]
    vm.screenshot().save(vm.folder / f"box_{name}.png")
    stood = vm.pointer
    vm.click(*click)
    vm.press(*keys)
    vm.wait_until(lambda: not vm.find_text(words), "the box painted over")
    vm.screenshot().save(vm.folder / f"after_box_{name}.png")
    assert vm.find_text("Attempt Secure Boot")
    left_behind = under_pointer(vm, stood)
    vm.move(*setup.EMPTY_SPOT)
    assert under_pointer(vm, stood) == left_behind, "the pointer stayed where it was before the box"


def open_secure_boot_form(vm):
    open_advanced_tab(vm)
    open_form(vm, "Secure Boot Configuration", until="Attempt Secure Boot")


def change_every_kind_of_platform_form(vm):
    """Secure Boot off, the TCG2 revision, the preferred resolution, a boot URI and an iPXE field."""
    open_secure_boot_form(vm)
    vm.click(*ATTEMPT_OFF)
    answer_platform_box(vm, "please reset the platform", "ret", click=BOOT_TAB)
    vm.click_text("Reset Secure Boot Keys")
    answer_platform_box(vm, "initialized from defaults", "right", "ret", click=setup.TABS["Exit"])
    # The pointer works again.
    vm.click(*setup.BACK_ROW)
    vm.wait_for_text("Trusted Computing")

    open_form(vm, "TCG2 Configuration", until="Current Rev of TPM2 ACPI Table")
    vm.click(*vm.wait_for_text("Rev 4", box=ATTEMPTED_REVISION))
    vm.click_text("Rev 3")
    back_to_the_list(vm)
    open_form(vm, "Platform Configuration", until="Commit Changes")
    setup.click_value(vm, "Change Preferred")
    vm.wait_for_text("800x600")
    vm.press("down", "ret")
    back_to_the_list(vm)
    open_form(vm, HTTP_BOOT_FORM, until="Internet Protocol")
    setup.click_value(vm, "Boot URI")
    vm.type(save.BOOT_URI)
    vm.press("ret")
    back_to_the_list(vm)
    open_form(vm, IPXE_FORM, until="MTU")
    setup.click_value(vm, "MTU")
    vm.type("1400")
    vm.press("ret")


def save_secure_boot_switch(vm, switch):
    vm.click(*switch)
    answer_platform_box(vm, "please reset the platform", "ret", click=BOOT_TAB)
    setup.step(vm, "f10", until="Save configuration and reset")
    vm.wait_for_text("Attempt Secure Boot", save.REVIEW_LIST)
    vm.press("ret")
    vm.wait_for_reset()


def test_the_changes_of_the_platforms_forms_are_reviewed_logged_and_honoured(secure_vm):
    vm = secure_vm
    vm.disk.put(DEFAULT_LOADER_PATH, UNSIGNED_BOOT_LOADER)
    vm.power_on()
    # A new board enrolls its own keys, which turns Secure Boot on.
    vm.wait_for_log("secure boot: enrolled db EFI_SUCCESS\n.*KEK EFI_SUCCESS\n.*PK EFI_SUCCESS\n")
    vm.enter_advanced_mode()
    change_every_kind_of_platform_form(vm)
    setup.step(vm, "f10", until="Save configuration and reset")
    for line in ("Attempt Secure Boot", "Change Preferred Resolution", "Attempt Rev of TPM2", "MTU", "Boot URI"):
        vm.wait_for_text(line, save.REVIEW_LIST)
    vm.screenshot().save(vm.folder / "review.png")

    # iPXE refuses its field, as it does to the platform's browser; the message names its form, and the rest is
    # saved once its changes are dropped.
    stored = [vm.variables.get(name) for name in ("Setup", "BiosEventLog")]
    vm.press("ret")
    vm.wait_for_text("Drop the changes", save.MESSAGE)
    # Out of the way of the form's name, which the pointer may stand on.
    vm.move(*setup.EMPTY_SPOT)
    vm.wait_for_text(IPXE_FORM, save.MESSAGE)
    assert [vm.variables.get(name) for name in ("Setup", "BiosEventLog")] == stored
    vm.press("ret")
    vm.wait_for_reset()
    assert log_lines(vm)[1:] == [*CHANGE_LINES, RESET_KEYS_LINE]
    # The HTTP boot driver makes a boot option whose device path ends in the URI.
    assert any(save.BOOT_URI.encode() in value for value in vm.variables.values().values())

    # With Secure Boot off, the system disk's unsigned loader starts. Its one entry opens setup.
    vm.wait_for_log("boot: starting the target")
    vm.wait_until(lambda: vm.press("ret") or vm.resets, "the loader's reboot into setup")
    vm.wait_for_reset()
    open_last_modified(vm, until="Boot URI")
    for line in CHANGE_LINES:
        vm.wait_for_text(prompt_of(line), save.REVIEW_LIST)
    vm.screenshot().save(vm.folder / "last_modified.png")
    vm.press("esc")
    vm.click(*setup.TABS["Advanced"])
    vm.wait_for_text("Trusted Computing")
    open_form(vm, "TCG2 Configuration", until="Current Rev of TPM2 ACPI Table")
    vm.wait_for_text("Rev 3", box=CURRENT_REVISION)
    back_to_the_list(vm)
    open_form(vm, "Platform Configuration", until="Commit Changes")
    vm.wait_for_text("800x600", box=PREFERRED_RESOLUTION)
    assert vm.variables.get("PlatformConfig")
    back_to_the_list(vm)
    open_form(vm, "Secure Boot Configuration", until="Attempt Secure Boot")
    vm.wait_for_text("Disabled")
    save_secure_boot_switch(vm, ATTEMPT_ON)
    assert log_lines(vm)[1:] == [SECURE_BOOT_ON_LINE]

    # The board's own loader is signed, so setup's driver starts; the disk's loader is refused.
    vm.wait_for_text("Secure Boot Violation")
    assert "boot: starting the target" not in vm.log_text()[vm._log_position :]
    vm.press("ret")
    open_last_modified(vm, until=prompt_of(SECURE_BOOT_ON_LINE))
    vm.press("esc")
    vm.click(*setup.TABS["Advanced"])
    vm.wait_for_text("Trusted Computing")
    open_form(vm, "Secure Boot Configuration", until="Attempt Secure Boot")
    vm.wait_for_text("Enabled")


# The PCR bank switches of the TCG2 form, and the file row and commit row of the db enrolment form.
SHA1_BANK_OFF = (712, 450)
ENROLL_FILE_ROW, COMMIT_ROW = (117, 183), (140, 291)
FIRST_VOLUME = (60, 183)
DONE_LINES = [
    "Secure Boot Mode [Standard Mode]->[Custom Mode] [done]",
    "PCR Bank: SHA1 [Enabled]->[Disabled] [done]",
    "File Explorer: db.der [done]",
]


def test_what_the_platforms_drivers_carry_out_at_once_is_reviewed_and_logged_as_done(secure_vm, tmp_path):
    vm = secure_vm
    key, certificate = tmp_path / "db.key", tmp_path / "db.der"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-days", "30",
                    "-subj", "/CN=Enrolled db", "-outform", "DER", "-out", certificate], check=True,
                   capture_output=True)
    vm.stick.put("db.der", certificate.read_bytes())
    vm.power_on()
    vm.enter_advanced_mode()
    # A db certificate, enrolled in custom mode from the stick.
    open_secure_boot_form(vm)
    setup.click_value(vm, "Secure Boot Mode")
    setup.click(vm, "Custom Mode", until="Custom Secure Boot Options")
    setup.click(vm, "Custom Secure Boot Options", until="DB Options")
    setup.click(vm, "DB Options", until="Enroll Signature")
    setup.click(vm, "Enroll Signature", until="Commit Changes and Exit")
    vm.click(*ENROLL_FILE_ROW)
    vm.move(*setup.EMPTY_SPOT)
    vm.wait_for_text("STICK")
    vm.click(*FIRST_VOLUME)
    setup.click(vm, "db.der", until="Commit Changes and Exit")
    vm.click(*COMMIT_ROW)
    vm.wait_for_text("PK Options")
    # The SHA-1 bank, turned off.
    vm.press("esc")
    back_to_the_list(vm)
    open_form(vm, "TCG2 Configuration", until="Current Rev of TPM2 ACPI Table")
    vm.move(*setup.EMPTY_SPOT)
    vm.press("pgdn", "pgdn")
    vm.wait_for_text("PCR Bank: SHA1")
    vm.click(*SHA1_BANK_OFF)

    setup.step(vm, "f10", until="Save configuration and reset")
    for line in ("Secure Boot Mode", "PCR Bank", "File Explorer"):
        vm.wait_for_text(line, save.REVIEW_LIST)
    vm.screenshot().save(vm.folder / "review.png")
    vm.press("ret")
    vm.wait_for_reset()
    assert log_lines(vm)[1:] == DONE_LINES
    vm.power_off()
    assert certificate.read_bytes() in vm.variables.get("db", "D719B2CB-3D3A-4596-A3BC-DAD00E67656F")
