"""The Internet update on the platform's own network stack, against real servers."""

import random

import pytest
from scapy.layers import ppp
from scapy.layers.dhcp import DHCP
from scapy.layers.dns import DNS
from scapy.layers.inet import IP, TCP, UDP

from harness import NEXT_CAPSULE
from internet import (
    FORGED,
    FORGER,
    GATEWAY,
    NAME_SERVER,
    OLD_WEB_SERVER,
    REFUSER,
    REFUSING,
    RESOLVER,
    WEB_SERVER,
    Internet,
    python_zip,
)
from machine import Disk, drive_arguments

UPDATE_REQUEST_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_ROM, UEFI_ROM = 441, 6
PADI, ECHO_REPLY = 0x09, 10
# Where the pointer hides no text.
OK_BUTTON, INTERNET_BUTTON = (750, 537), (60, 245)
OFFER_OK_BUTTON = (565, 537)
IDLE_SECONDS = 2


@pytest.fixture
def internet(tmp_path, request):
    """Parametrised, it is the arguments of Internet: how long the web server keeps an idle connection, and
    the name servers that the lease names."""
    network = Internet(tmp_path / "internet", *getattr(request, "param", ()))
    yield network
    network.stop()


def choose_internet(vm):
    vm.wait_for_text("via Internet")
    vm.press("right", "ret", "ret")


def open_connection_page(vm, internet, drives=(), **adapters):
    """A new board has its network switched off, so this takes a reset."""
    vm.variables.set("EnterQkUpdate", b"\x01", UPDATE_REQUEST_GUID, attributes=3)
    vm.power_on(launcher=internet.launcher, network=internet.adapters(**adapters), drives=drives)
    choose_internet(vm)
    vm.wait_for_text("reboots the system")
    # Only the answer can make the utility open again after the reset.
    assert vm.variables.get("NetworkStackVar")[0] == 0 and vm.variables.get("EnterQkUpdate") == b"\x00"
    vm.press("ret")
    vm.wait_for_reset()
    choose_internet(vm)
    vm.wait_for_text("Network Connection")


def acknowledge(vm, text):
    vm.wait_for_text(text)
    vm.press("ret")


def reenter(vm, state):
    vm.wait_for_text(f"Internet ({state})")
    vm.click(*INTERNET_BUTTON)


def linger(vm, internet):
    """Until the server has closed the connection that waits for our next request."""
    vm.wait_until(lambda: not internet.open_connections(), "the server closing an idle connection")


@pytest.mark.parametrize("internet", [(IDLE_SECONDS,)], indirect=True, ids=["an impatient server"])
def test_dhcp_on_the_second_adapter_to_new_firmware(vm, internet):
    image = NEXT_CAPSULE.read_bytes()
    internet.publish_index((1201, "/pub/SAME.zip"))
    second_stick = Disk(vm.folder / "second.img")
    drives = drive_arguments(vm.stick, "usb") + drive_arguments(second_stick, "usb", 1) + drive_arguments(vm.disk, "sata")
    open_connection_page(vm, internet, drives, behind_a_dead_one=True)
    assert vm.variables.get("NetworkStackVar")[0] == 1
    assert vm.variables.get("Setup")[NETWORK_ROM] == UEFI_ROM
    assert vm.variables.get("EnterQkUpdate") == b"\x00"

    vm.press("ret", "ret")
    acknowledge(vm, "already up to date")
    leases = sum(DHCP in frame for frame in internet.frames())
    # An index that lists nothing for the board offers nothing, over the connection that stands.
    internet.publish_index()
    reenter(vm, "Online")
    acknowledge(vm, "already up to date")

    # The server drops what we keep open, while the user reads.
    internet.publish_index((1203, r"\pub\bios\NEW.zip"), (1101, r"\pub\bios\OLD.zip"))
    internet.publish_zip("pub/bios/NEW.zip", "NEW.CAP", image)
    linger(vm, internet)
    reenter(vm, "Online")
    vm.wait_for_text("NEW.zip")
    linger(vm, internet)
    vm.press("ret")
    acknowledge(vm, "Download successfully")
    vm.wait_for_reset()
    vm.wait_for_log("loader: firmware 1203 from slot 2")
    assert vm.stick.get("NEW.CAP") == second_stick.get("NEW.CAP") == image
    assert "NEW.CAP" not in vm.disk.names()

    frames = internet.frames()
    assert ("param_req_list", [1, 3, 6]) in next(frame for frame in frames if DHCP in frame)[DHCP].options
    # dnsmasq names itself in the lease; the fallback is not asked.
    assert next(frame for frame in frames if DNS in frame)[IP].dst == GATEWAY
    assert sum(DHCP in frame for frame in frames) == leases


def test_a_download_that_goes_wrong_changes_neither_stick_nor_flash(vm, internet):
    image = NEXT_CAPSULE.read_bytes()
    internet.publish_index((1203, "/pub/BOOT.zip"))
    internet.publish_zip("pub/BOOT.zip", r"\EFI\BOOT\BOOTX64.EFI", image)
    vm.stick.put("KEPT.TXT", b"kept")
    stick = vm.stick.names()
    flash = vm.flash.read_bytes()
    open_connection_page(vm, internet, drive_arguments(vm.stick, "usb"))

    # A file whose name is a path is checked and offered, but not copied.
    vm.press("ret", "ret")
    vm.wait_for_text("BOOT.zip")
    vm.click(*OFFER_OK_BUTTON)
    vm.wait_for_text("Download successfully")
    vm.press("esc")

    internet.publish_index((1203, "/pub/DAMAGED.zip"))
    internet.publish_zip("pub/DAMAGED.zip", "DAMAGED.CAP", image, damaged=True)
    reenter(vm, "Online")
    acknowledge(vm, "DAMAGED.zip")
    acknowledge(vm, "file is damaged")
    vm.wait_for_log("Check CRC32 error")
    assert vm.stick.names() == stick

    # The server goes away in the middle of a download.
    internet.publish_index((1203, "/stalling/NEW.zip"))
    internet.publish("stalling/NEW.zip", bytes(1 << 20))
    reenter(vm, "Offline")
    vm.wait_for_text("Network Connection")
    vm.press("ret", "ret")
    acknowledge(vm, "NEW.zip")
    # The first 64 KiB come at once.
    vm.wait_for_text("Progress: 6%")
    internet.stop_web_server()
    vm.wait_for_text("download broke off")
    vm.wait_for_log("HTTP Receive Fail: EFI_CONNECTION_FIN")
    assert vm.flash.read_bytes() == flash
    assert vm.stick.names() == stick and vm.stick.get("KEPT.TXT") == b"kept"


def test_fixed_address_with_a_silent_name_server_and_a_failing_web_server(vm, internet):
    def connect(*addresses):
        vm.wait_for_text("Network Connection")
        vm.press("right", "right", "ret", "ret")
        vm.wait_for_text("Subnet Mask")
        for octet in ".".join(addresses).split(".") if addresses else []:
            vm.type(octet)
            vm.press("tab")
        vm.click(*OK_BUTTON)

    internet.publish_index((1201, "/pub/SAME.zip"))
    open_connection_page(vm, internet)
    connect("198.51.100.7", "255.255.255.0", GATEWAY, "192.0.2.9")
    acknowledge(vm, "already up to date")
    assert [frame[IP].dst for frame in internet.frames() if DNS in frame and not frame.qr] == ["192.0.2.9", NAME_SERVER]

    # The connection stands, so the index is fetched at once.
    internet.publish_index((1203, "/stalling/NEW.zip"))
    internet.publish("stalling/NEW.zip", bytes(1 << 20))
    flash = vm.flash.read_bytes()
    reenter(vm, "Online")
    acknowledge(vm, "NEW.zip")
    acknowledge(vm, "download broke off")
    assert vm.flash.read_bytes() == flash

    internet.withdraw_host_name()
    reenter(vm, "Offline")
    # dnsmasq keeps the alias, and says that the name it leads to does not exist.
    connect()
    vm.wait_for_log("The server answers with code 3")
    acknowledge(vm, "server was not found")
    assert sum(TCP in frame and frame[TCP].flags == "S" for frame in internet.frames()) == 1


def dial(vm, password):
    vm.wait_for_text("Network Connection")
    vm.press("right", "ret", "ret")
    vm.wait_for_text("Account")
    vm.type("me")
    vm.press("tab")
    vm.type(password)
    vm.click(*OK_BUTTON)


def test_pppoe_carries_a_download(vm, internet):
    password = "0123456789abcdefghij0123456789abcdefghij"

    content = random.Random(1).randbytes(3 << 20)
    internet.publish_index((1203, "/pub/NEW.zip"))
    internet.publish_zip("pub/NEW.zip", "NOISE.CAP", content)
    open_connection_page(vm, internet, drive_arguments(vm.stick, "usb"))
    dial(vm, "a")
    acknowledge(vm, "Connection Failed")
    assert sum(ppp.PPPoED in frame and frame.code == PADI for frame in internet.frames()) == 6

    internet.start_concentrator("me", password, "chap", "chap", "pap")
    reenter(vm, "Offline")
    dial(vm, "wrong")
    acknowledge(vm, "refused the account name")
    reenter(vm, "Offline")
    dial(vm, password)
    acknowledge(vm, "NEW.zip")
    acknowledge(vm, "not a firmware image")
    assert vm.stick.get("NOISE.CAP") == content

    # A failed fetch ends the session; the next one asks for PAP.
    internet.withdraw_index()
    reenter(vm, "Online")
    acknowledge(vm, "File not found")
    internet.publish_index((1201, "/pub/SAME.zip"))
    reenter(vm, "Offline")
    dial(vm, password)
    acknowledge(vm, "already up to date")

    frames = internet.frames()
    assert all(ppp.PPPoE in frame and len(frame) <= 1514 for frame in frames if TCP in frame or DNS in frame)
    assert any(ppp.PPP_LCP_Echo in frame and frame[ppp.PPP_LCP_Echo].code == ECHO_REPLY for frame in frames)
    trace = vm.log_text().lower()
    assert password not in trace and password[:4].encode().hex(" ") not in trace


def test_pppoe_finds_its_concentrator_behind_a_dead_adapter(vm, internet):
    internet.publish_index((1201, "/pub/SAME.zip"))
    internet.start_concentrator("me", "secret", "chap")
    open_connection_page(vm, internet, drive_arguments(vm.stick, "usb"), behind_a_dead_one=True)
    dial(vm, "secret")
    acknowledge(vm, "already up to date")
    assert any(ppp.PPP_CHAP in frame for frame in internet.frames())


# The server's addresses after the first two, which need not be tried.
FILLERS = [f"10.0.0.{n}" for n in range(1, 59)]


def download(vm, internet, release, path, expected):
    """From the index's offer to the text that the download ends with."""
    internet.publish_index((1203, f"{path}/{release}"), root="old" if path == "/cgi-bin" else "www")
    reenter(vm, "Online")
    acknowledge(vm, release)
    vm.wait_for_text(expected)


# Each step in a zone of its own, which unbound answers with that one alias.
ALIASES = ["ftm.vemo.test.", "a.one.test.", "b.two.test.", "c.three.test.", "dl.cdn.test."]


@pytest.mark.parametrize("internet", [(600, (REFUSER, FORGER))], indirect=True, ids=["a provider's name servers"])
def test_ordinary_servers_and_archives(vm, internet):
    """The first name server refuses; the second forges answers before unbound's, which lead through four
    aliases to more addresses than a datagram holds. nginx compresses, chunks and redirects, Python's server
    speaks HTTP/1.0; Info-ZIP and Python pack the releases."""
    addresses = (f"dl.cdn.test. A {address}" for address in [REFUSING, WEB_SERVER, *FILLERS])
    aliases = (f"{name} CNAME {target}" for name, target in zip(ALIASES, ALIASES[1:]))
    internet.start_resolver(*aliases, *addresses)
    internet.start_forger()
    internet.start_old_web_server()
    image = NEXT_CAPSULE.read_bytes()
    noise = {name: random.Random(name).randbytes(50_000) for name in ("B.CAP", "-", "D.CAP", "F.CAP")}
    internet.publish_index((1203, "/packed/A.zip"))
    internet.publish_packed("packed/A.zip", internet.info_zip({"docs/": b"", "README.txt": b"Read me\n", "A.CAP": image}, "-9"))
    internet.publish("pub/B.zip", internet.info_zip({"B.CAP": noise["B.CAP"]}, "-0"))
    internet.publish("pub/C.zip", internet.streamed_zip(noise["-"]))
    internet.publish("pub/D.zip", python_zip(("README.txt", b"Read me"), ("D.CAP", noise["D.CAP"])))
    internet.publish("pub/E.zip", internet.info_zip({"E.CAP": image}, "-Z", "bzip2"))
    internet.publish_script_output("F.zip", python_zip(("F.CAP", noise["F.CAP"])))
    internet.publish_script_output("G.zip", internet.info_zip({"G.CAP": image}, "-P", "secret"))
    flash = vm.flash.read_bytes()
    open_connection_page(vm, internet, drive_arguments(vm.stick, "usb"))

    # A folder and a README come before the image, which nginx unpacks as it sends it, in chunks.
    vm.press("ret", "ret")
    acknowledge(vm, "A.zip")
    vm.wait_for_text("Download successfully")
    vm.press("esc")
    assert vm.stick.get("A.CAP") == image
    # B.zip is sent on to another host, whose first address refuses the connection.
    for release, path in (("B.zip", "/moved"), ("C.zip", "/pub"), ("D.zip", "/pub")):
        download(vm, internet, release, path, "not a firmware image")
        vm.press("ret")
    assert all(vm.stick.get(name) == content for name, content in noise.items() if name != "F.CAP")
    # A redirect to a secure address ends the road, as a file that cannot be unpacked does.
    download(vm, internet, "E.zip", "/secure", "asks for a secure connection")
    vm.press("ret")
    internet.publish_index((1203, "/pub/E.zip"))
    reenter(vm, "Offline")
    vm.wait_for_text("Network Connection")
    vm.press("ret", "ret")
    acknowledge(vm, "E.zip")
    acknowledge(vm, "packed with bzip2")

    # The old server closes after each answer; its script sends no length.
    internet.resolve("ftm.vemo.test.", f"A {OLD_WEB_SERVER}")
    internet.publish_index((1203, "/cgi-bin/F.zip"), root="old")
    reenter(vm, "Offline")
    vm.wait_for_text("Network Connection")
    vm.press("ret", "ret")
    acknowledge(vm, "F.zip")
    acknowledge(vm, "not a firmware image")
    assert vm.stick.get("F.CAP") == noise["F.CAP"]
    download(vm, internet, "G.zip", "/cgi-bin", "is encrypted")
    assert vm.flash.read_bytes() == flash

    frames = internet.frames()
    udp_dns = [frame for frame in frames if DNS in frame and UDP in frame]
    queries = [frame for frame in udp_dns if not frame[DNS].qr]
    # The refusal sends the query on to the next server, and the board follows the aliases one by one.
    assert queries[0][IP].dst == REFUSER and {frame[IP].dst for frame in queries} == {REFUSER, FORGER}
    assert [frame[DNS].qd.qname.decode() for frame in queries[1:6]] == ALIASES
    # Each forgery came before the true answer, and its address was never dialled.
    first_answers = [frame for frame in udp_dns if frame[DNS].qr and frame[IP].src == FORGER][:3]
    assert [frame[DNS].id == queries[1][DNS].id for frame in first_answers] == [False, True, True]
    # The answer with the addresses came over TCP, and the first of them refused the connection.
    assert any(TCP in frame and frame[IP].dst == FORGER and frame[TCP].dport == 53 for frame in frames)
    dialled = [frame[IP].dst for frame in frames if TCP in frame and frame[TCP].flags == "S" and frame[TCP].dport == 80]
    assert dialled[:2] == [REFUSING, WEB_SERVER] and FILLERS[0] not in dialled and FORGED not in dialled
    # The redirect to the other host was followed with its name.
    requests = [bytes(frame[TCP].payload) for frame in frames if TCP in frame and frame[TCP].dport == 80]
    assert any(request.startswith(b"GET /pub/B.zip ") and b"Host: dl.cdn.test\r\n" in request for request in requests)
    assert all(b"Accept-Encoding: identity\r\n" in request for request in requests if request.startswith(b"GET"))
