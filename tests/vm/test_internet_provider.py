"""The Internet update over PPPoE, against Debian's pppoe-server and pppd as an Internet provider runs them."""

import time

import pytest

from harness import NEXT_CAPSULE
from internet import NAME_SERVER, Internet
from isp import BOARD_MAC, NAME_SERVER_OF_THE_LINK, SILENT_NAME_SERVER, Isp
from machine import drive_arguments
from test_internet_update import OFFER_OK_BUTTON, acknowledge, dial, open_connection_page, reenter
from test_update import NEXT_RELEASE_STARTED

# The concentrator's guest boots once, for every test of this file, on one worker.
pytestmark = pytest.mark.xdist_group("provider")

TERMINATE_REQUEST, PADT = 5, 0xA7
LCP = 0xC021
ECHO_REPLY = 10
# Long enough for the index to be fetched through the silent name server and the next one.
HANG_UP_SECONDS = 40
# pppd's options, and what its log shows of the login, in order. It prefers MD5 to the others where it may
# use it, so MS-CHAP comes first only without it; the client's Naks then propose MD5, and PAP.
METHODS = {
    "pap": (["require-pap"], ["<auth pap>", "sent [PAP AuthAck"]),
    "chap-md5": (["require-chap"], ["<auth chap MD5>", "sent [CHAP Success"]),
    "ms-chap-v2 first": (
        ["require-mschap-v2", "require-mschap", "require-pap"],
        ["<auth chap MS-v2>", "ConfNak id=0x1 <auth chap MD5>", "<auth chap MS>", "<auth pap>", "sent [PAP AuthAck"],
    ),
}


def assert_in_order(log, lines):
    position = 0
    for line in lines:
        position = log.find(line, position)
        assert position >= 0, f"{line!r} not in order in:\n{log}"


@pytest.fixture(scope="module")
def provider(tmp_path_factory):
    internet = Internet(tmp_path_factory.mktemp("provider") / "internet")
    try:
        yield Isp(internet)
    finally:
        internet.stop()


@pytest.mark.parametrize("method", METHODS)
def test_each_way_of_logging_in_carries_the_update(vm, provider, method):
    image = NEXT_CAPSULE.read_bytes()
    options, login = METHODS[method]
    provider.serve(*options, "lcp-echo-interval 1")
    provider.internet.publish_index((1203, "/pub/bios/NEW.zip"))
    provider.internet.publish_zip("pub/bios/NEW.zip", "NEW.CAP", image)
    provider.start_capture(vm.folder / "line.pcap")
    open_connection_page(vm, provider, drive_arguments(vm.stick, "usb"))
    dial(vm, provider.password)
    vm.wait_for_text("NEW.zip")
    vm.click(*OFFER_OK_BUTTON)
    acknowledge(vm, "Download successfully")
    vm.wait_for_reset()
    # What the line carried until the reset.
    packets = provider.from_board()
    vm.wait_for_log(NEXT_RELEASE_STARTED)

    assert_in_order(provider.pppd_log(), login)
    # Asked through the link's name servers: the secondary, as the primary is silent; never the fallback.
    servers = provider.name_queries()
    assert servers[:2] == [SILENT_NAME_SERVER, NAME_SERVER_OF_THE_LINK] and NAME_SERVER not in servers
    # Every echo carries the magic number of the request that pppd acknowledged.
    acknowledged = provider.acknowledged_magic()
    replies = [p["lcp.magic_number"] for p in packets if p.get("ppp.code") == str(ECHO_REPLY)]
    assert replies and set(replies) == {acknowledged}
    # The reset after the flash leaves the utility: LCP says goodbye, then the session ends.
    assert_goodbye(packets)


def assert_goodbye(packets):
    """The board's last words: LCP's Terminate-Request, then the PADT, and nothing after them."""
    ends = [i for i, p in enumerate(packets) if p.get("pppoe.code") == hex(PADT)]
    goodbye = {"ppp.protocol": hex(LCP), "ppp.code": str(TERMINATE_REQUEST)}
    goodbyes = [i for i, p in enumerate(packets) if goodbye.items() <= p.items()]
    assert ends and goodbyes and goodbyes[-1] < ends[-1], packets[-6:]
    assert ends[-1] == len(packets) - 1, packets[ends[-1] :]


def test_the_session_ends_with_the_utility_the_concentrator_or_esc(vm, provider):
    # The concentrator hangs up after a while, as providers do once a day: the page says so without being
    # asked, and the next visit dials anew.
    provider.serve(*METHODS["chap-md5"][0], "lcp-echo-interval 1", f"maxconnect {HANG_UP_SECONDS}")
    provider.internet.publish_index((1201, "/pub/SAME.zip"))
    open_connection_page(vm, provider)
    dial(vm, provider.password)
    acknowledge(vm, "already up to date")
    reenter(vm, "Offline")
    assert "Connect time expired" in provider.pppd_log()

    # A password that pppd refuses is named as the cause.
    vm.wait_for_text("Network Connection")
    provider.serve(*METHODS["chap-md5"][0])
    dial(vm, "not the password")
    acknowledge(vm, "refused the account name")
    reenter(vm, "Offline")

    # Or it goes down with a PADT and no word of LCP, in the middle of a download that would take hours: the
    # download ends at once, and the flash stays as it was.
    flash = vm.flash.read_bytes()
    provider.internet.publish_index((1203, "/stalling/NEW.zip"))
    provider.internet.publish("stalling/NEW.zip", bytes(1 << 20))
    vm.wait_for_text("Network Connection")
    dial(vm, provider.password)
    vm.wait_for_text("NEW.zip")
    vm.click(*OFFER_OK_BUTTON)
    vm.wait_for_text("Esc to stop")
    vm.wait_for_text("Progress: 6%")
    killed = time.monotonic()
    provider.kill_sessions()
    acknowledge(vm, "download broke off")
    # The download waited only for the frames that the PADT came with; a stalled one waits twenty seconds.
    assert time.monotonic() - killed < 10
    assert vm.flash.read_bytes() == flash
    reenter(vm, "Offline")

    # Esc stops a download that would take hours, ends the session, and says so. Another key pressed meanwhile
    # does not answer the box that follows.
    provider.serve(*METHODS["chap-md5"][0])
    provider.start_capture(vm.folder / "cancelled.pcap")
    dial(vm, provider.password)
    vm.wait_for_text("NEW.zip")
    vm.click(*OFFER_OK_BUTTON)
    vm.wait_for_text("Progress: 6%")
    vm.press("ret", "esc")
    acknowledge(vm, "Download cancelled")
    vm.wait_for_text("Internet (Offline)")
    assert_goodbye(provider.from_board())
    assert "LCP terminated by peer" in provider.pppd_log()

    # Leaving the utility ends the session too.
    provider.serve(*METHODS["chap-md5"][0], "lcp-echo-interval 1")
    provider.start_capture(vm.folder / "left.pcap")
    provider.internet.publish_index((1201, "/pub/SAME.zip"))
    reenter(vm, "Offline")
    vm.wait_for_text("Network Connection")
    dial(vm, provider.password)
    acknowledge(vm, "already up to date")
    vm.wait_for_text("Internet (Online)")
    vm.press("esc")
    acknowledge(vm, "leave")
    provider.wait_for_log("LCP terminated by peer")
    # pppd logs the Terminate-Request before the board has its acknowledgement and sends the PADT.
    provider.wait_for_frame(f"eth.src == {BOARD_MAC} && pppoe.code == {PADT:#x}")
    assert_goodbye(provider.from_board())
