"""A small Internet in a network namespace of its own: real DHCP, DNS and HTTP servers, and a PPPoE concentrator."""

import signal
import subprocess
import sys
from pathlib import Path

from scapy.layers.inet import IP, TCP
from scapy.layers.l2 import Ether
from scapy.utils import RawPcapReader

# The first two are build settings.
HOST = "ftm.vemo.test"
NAME_SERVER = "192.0.2.53"
WEB_SERVER = "192.0.2.80"
GATEWAY = "198.51.100.1"
INDEX_PATH = "pub/VEMO/mb/idx/AM4/private/VYX-Q200X-LTD-SERIES.idx"
# In the end record of a zip, and in the directory's header of a file.
_DIRECTORY_OFFSET, _CHECKSUM_OFFSET = 16, 16

_NGINX_CONFIG = """
daemon off; master_process off; user root root; pid nginx.pid;
events {{}}
http {{
  access_log access.log; keepalive_timeout {idle_seconds};
  client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
  server {{
    listen {address}:80; root www;
    location /stalling/ {{ limit_rate_after 64k; limit_rate 1; }}
  }}
}}
"""


class Internet:
    def __init__(self, folder, idle_seconds=600):
        """The web server closes a connection that has waited that long for a request."""
        self.folder = Path(folder)
        self._idle_seconds = idle_seconds
        (self.folder / "www").mkdir(parents=True)
        self._capture = self.folder / "wire.pcap"
        self._hosts = self.folder / "hosts"
        # Holds the namespace until its input closes.
        holder = ["unshare", "--map-root-user", "--net", "sh", "-c", "echo && exec cat"]
        self._processes = [subprocess.Popen(holder, stdin=subprocess.PIPE, stdout=subprocess.PIPE)]
        assert self._processes[0].stdout.readline(), "no network namespace"
        self.launcher = ["nsenter", f"--target={self._processes[0].pid}", "--user", "--net", "--preserve-credentials"]
        self._ip(
            "link set lo up",
            f"address add {NAME_SERVER} dev lo",
            f"address add {WEB_SERVER} dev lo",
            "tuntap add wire mode tap",
            f"address add {GATEWAY}/24 dev wire",
            "link set wire up",
            "tuntap add session mode tun",
            "link set session up",
            "route add 203.0.113.0/24 dev session",
        )
        self._start_servers()

    def _ip(self, *commands):
        subprocess.run([*self.launcher, "ip", "-batch", "-"], input="\n".join(commands), text=True, check=True)

    def _start(self, *command, **options):
        self._processes.append(subprocess.Popen([*self.launcher, *map(str, command)], **options))
        return self._processes[-1]

    def _start_servers(self):
        self._hosts.write_text(f"{WEB_SERVER} {HOST}\n")
        self._name_server = self._start(
            *("/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--no-ping"),
            *(f"--addn-hosts={self._hosts}", "--local=/test/"),
            *("--dhcp-range=198.51.100.100,198.51.100.199", "--leasefile-ro"),
        )
        config = _NGINX_CONFIG.format(address=WEB_SERVER, idle_seconds=self._idle_seconds)
        (self.folder / "nginx.conf").write_text(config)
        self._web_server = self._start("/usr/sbin/nginx", "-p", self.folder, "-c", "nginx.conf", "-e", "stderr")

    def stop_web_server(self):
        """Its connections close as it goes, whatever they were doing."""
        self._web_server.kill()
        self._web_server.wait()

    def start_concentrator(self, account, password, *methods):
        """It asks for the methods, "pap" or "chap", in turn: one for each session."""
        script = Path(__file__).with_name("concentrator.py")
        process = self._start(sys.executable, "-B", script, account, password, *methods, stdout=subprocess.PIPE)
        assert process.stdout.readline(), "the concentrator did not start"

    def stop(self):
        for process in self._processes:
            process.kill()
            process.wait()

    def adapters(self, behind_a_dead_one=False):
        """QEMU's arguments for an adapter on the wire."""
        dead = ["-netdev", "hubport,id=dead,hubid=0", "-device", "virtio-net-pci,netdev=dead,romfile="]
        return [
            *(dead if behind_a_dead_one else []),
            *("-netdev", "tap,id=wire,ifname=wire,script=no,downscript=no,vnet_hdr=off"),
            *("-device", "virtio-net-pci,netdev=wire,romfile="),
            *("-object", f"filter-dump,id=dump,netdev=wire,file={self._capture}"),
        ]

    def frames(self):
        """All that has crossed the wire."""
        return [Ether(data) for data, _ in RawPcapReader(str(self._capture))]

    def open_connections(self):
        """The client's ports of its connections that the web server has not closed yet."""
        segments = [frame for frame in self.frames() if TCP in frame]
        opened = {s[TCP].sport for s in segments if s[IP].dst == WEB_SERVER and s[TCP].flags == "S"}
        return opened - {s[TCP].dport for s in segments if s[IP].src == WEB_SERVER and "F" in s[TCP].flags}

    def publish(self, path, content):
        file = self.folder / "www" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(content)

    def publish_index(self, *releases):
        """Each release is a version and a path."""
        entries = (f"<version> {version}\r\n<release-date> 15/03/2019\r\n<path> {path}\r\n" for version, path in releases)
        self.publish(INDEX_PATH, "".join(entries).encode())

    def withdraw_index(self):
        (self.folder / "www" / INDEX_PATH).unlink()

    def withdraw_host_name(self):
        self._hosts.write_text("")
        self._name_server.send_signal(signal.SIGHUP)

    def publish_zip(self, path, name, content, damaged=False):
        """A damaged zip has the wrong checksum for its first file."""
        (self.folder / name).write_bytes(content)
        subprocess.run(["zip", "--quiet", "release.zip", name], cwd=self.folder, check=True)
        archive = self.folder / "release.zip"
        data = bytearray(archive.read_bytes())
        if damaged:
            end = data.rfind(b"PK\5\6")
            directory = int.from_bytes(data[end + _DIRECTORY_OFFSET : end + _DIRECTORY_OFFSET + 4], "little")
            data[directory + _CHECKSUM_OFFSET] ^= 0xFF
        self.publish(path, bytes(data))
        archive.unlink()
