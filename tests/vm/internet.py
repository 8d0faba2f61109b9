"""A small Internet in a network namespace of its own: real DHCP, DNS and HTTP servers, and a PPPoE concentrator."""

import gzip
import io
import signal
import shutil
import subprocess
import sys
import time
import zipfile
from pathlib import Path

from scapy.layers.inet import IP, TCP
from scapy.layers.l2 import Ether
from scapy.utils import RawPcapReader

# The first two are build settings.
HOST = "ftm.vemo.test"
NAME_SERVER = "192.0.2.53"
WEB_SERVER = "192.0.2.80"
GATEWAY = "198.51.100.1"
# A name server that also resolves, and a web server of the old protocol.
RESOLVER = "192.0.2.54"
# In front of the resolver: one that refuses to resolve, and one that forges answers before the true one.
REFUSER, FORGER = "192.0.2.56", "192.0.2.55"
# What the forged answers give, where nothing listens.
FORGED = "198.51.100.66"
OLD_WEB_SERVER = "192.0.2.82"
# Where nothing listens: a connection is refused at once.
REFUSING = "192.0.2.81"
# Into the tunnel, where nothing answers but a concentrator.
SILENT = "203.0.113.53"
INDEX_PATH = "pub/VEMO/mb/idx/AM4/private/VYX-Q200X-LTD-SERIES.idx"
# In the end record of a zip, and in the directory's header of a file.
_DIRECTORY_OFFSET, _CHECKSUM_OFFSET = 16, 16

_NGINX_CONFIG = """
daemon off; master_process off; user root root; pid nginx.pid;
events {{}}
http {{
  access_log access.log; keepalive_timeout {idle_seconds};
  client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
  gzip on; gzip_types *; gzip_min_length 1; gzip_vary on;
  server {{
    listen {address}:80; root www;
    location /stalling/ {{ limit_rate_after 64k; limit_rate 1; }}
    # On to another host, and on to a secure address.
    location /moved/ {{ rewrite ^/moved/(.*)$ http://dl.cdn.test/pub/$1 redirect; }}
    location /secure/ {{ return 301 https://$host$request_uri; }}
    # Kept compressed, and unpacked for a client that asks for the plain file: of a length nobody knows.
    location /packed/ {{ gzip_static always; gunzip on; }}
  }}
}}
"""


_UNBOUND_CONFIG = """
server:
  interface: {address}
  interface-action: {address} allow
  interface: {refusing}
  interface-action: {refusing} refuse
  do-ip6: no
  chroot: ""
  username: ""
  directory: "{folder}"
  pidfile: ""
  use-syslog: no
  rrset-roundrobin: no
"""
_UNBOUND_CONTROL = """
remote-control:
  control-enable: yes
  control-interface: "{folder}/unbound.control"
  control-use-cert: no
"""

# Run by the old web server for each request below /cgi-bin/: the file of the same name, without a length.
_CGI_SCRIPT = """#!/bin/sh
printf 'Content-Type: application/zip\\r\\n\\r\\n'
exec cat "$0.data"
"""


class Internet:
    def __init__(self, folder, idle_seconds=600, name_servers=()):
        """The web server closes a connection that has waited that long for a request. The lease names the
        name servers, where it names any but dnsmasq itself."""
        self.folder = Path(folder)
        self._idle_seconds = idle_seconds
        self._name_servers = name_servers
        (self.folder / "www").mkdir(parents=True)
        self._capture = self.folder / "wire.pcap"
        self._hosts = self.folder / "hosts"
        # Holds the namespace until its input closes.
        holder = ["unshare", "--map-root-user", "--net", "sh", "-c", "echo && exec cat"]
        self._processes = [subprocess.Popen(holder, stdin=subprocess.PIPE, stdout=subprocess.PIPE)]
        assert self._processes[0].stdout.readline(), "no network namespace"
        self.launcher = ["nsenter", f"--target={self._processes[0].pid}", "--user", "--net", "--preserve-credentials"]
        self.run_ip(
            "link set lo up",
            f"address add {NAME_SERVER} dev lo",
            f"address add {WEB_SERVER} dev lo",
            f"address add {RESOLVER} dev lo",
            f"address add {OLD_WEB_SERVER} dev lo",
            f"address add {REFUSER} dev lo",
            f"address add {FORGER} dev lo",
            f"address add {REFUSING} dev lo",
            "tuntap add wire mode tap",
            f"address add {GATEWAY}/24 dev wire",
            "link set wire up",
            "tuntap add session mode tun",
            "link set session up",
            "route add 203.0.113.0/24 dev session",
        )
        self._start_servers()

    def run_ip(self, *commands):
        subprocess.run([*self.launcher, "ip", "-batch", "-"], input="\n".join(commands), text=True, check=True)

    def start(self, *command, **options):
        self._processes.append(subprocess.Popen([*self.launcher, *map(str, command)], **options))
        return self._processes[-1]

    def _start_servers(self):
        # The download host is an alias, as a provider's usually is.
        self._hosts.write_text(f"{WEB_SERVER} www.vemo.test\n")
        named = [f"--dhcp-option=option:dns-server,{','.join(self._name_servers)}"] if self._name_servers else []
        self._name_server = self.start(
            *("/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--no-ping"),
            *(f"--addn-hosts={self._hosts}", "--local=/test/", f"--cname={HOST},www.vemo.test"),
            # Leaves the other addresses to unbound.
            *("--bind-interfaces", f"--listen-address={NAME_SERVER},{GATEWAY}"),
            *("--dhcp-range=198.51.100.100,198.51.100.199", "--leasefile-ro", *named),
        )
        config = _NGINX_CONFIG.format(address=WEB_SERVER, idle_seconds=self._idle_seconds)
        (self.folder / "nginx.conf").write_text(config)
        self._web_server = self.start("/usr/sbin/nginx", "-p", self.folder, "-c", "nginx.conf", "-e", "stderr")

    def start_resolver(self, *records):
        """unbound on RESOLVER, with local data such as "dl.cdn.test. A 192.0.2.80", kept in that order."""
        zones = sorted({record.split()[0].split(".", 1)[1] for record in records})
        config = _UNBOUND_CONFIG.format(address=RESOLVER, refusing=REFUSER, folder=self.folder)
        config += "".join(f'  local-zone: "{zone}" static\n' for zone in zones)
        config += "".join(f'  local-data: "{record}"\n' for record in records)
        config += _UNBOUND_CONTROL.format(folder=self.folder)
        (self.folder / "unbound.conf").write_text(config)
        with open(self.folder / "unbound.log", "w") as log:
            self.start("/usr/sbin/unbound", "-d", "-c", self.folder / "unbound.conf", stderr=log)
        # dnsmasq takes TCP connections on every address, so a connection tells nothing.
        self._wait_for(lambda: not self._control("status", check=False), "unbound starting")

    def start_forger(self):
        """On FORGER: each query gets forged answers at once and the resolver's after a pause."""
        script = Path(__file__).with_name("forger.py")
        process = self.start(sys.executable, "-B", script, FORGER, RESOLVER, FORGED, stdout=subprocess.PIPE)
        assert process.stdout.readline(), "the forger did not start"

    def resolve(self, name, record):
        """From now on unbound answers for the name with the record alone, such as "A 192.0.2.80"."""
        self._control("local_data_remove", name)
        self._control("local_data", f"{name} {record}")

    def _control(self, *command, check=True):
        control = [*self.launcher, "unbound-control", "-q", "-c", self.folder / "unbound.conf", *command]
        return subprocess.run(control, stderr=subprocess.DEVNULL, check=check).returncode

    def start_old_web_server(self):
        """Python's, which answers in HTTP/1.0 and closes each connection. Its scripts send no length."""
        (self.folder / "old" / "cgi-bin").mkdir(parents=True)
        self.start(sys.executable, "-B", "-m", "http.server", "--cgi", "--bind", OLD_WEB_SERVER, "80",
                    stderr=subprocess.DEVNULL, cwd=self.folder / "old")
        self._wait_for_port(OLD_WEB_SERVER, 80)

    def _wait_for_port(self, address, port):
        """Until a TCP connection to it is taken, from inside the namespace."""
        probe = f"import socket; socket.create_connection(('{address}', {port}), 1).close()"
        command = [*self.launcher, sys.executable, "-c", probe]
        self._wait_for(lambda: not subprocess.run(command, stderr=subprocess.DEVNULL).returncode, f"{address}:{port}")

    @staticmethod
    def _wait_for(condition, what, seconds=20):
        deadline = time.monotonic() + seconds
        while not condition():
            assert time.monotonic() < deadline, f"waited in vain for {what}"
            time.sleep(0.2)

    def stop_web_server(self):
        """Its connections close as it goes, whatever they were doing."""
        self._web_server.kill()
        self._web_server.wait()

    def start_concentrator(self, account, password, *methods):
        """It asks for the methods, "pap" or "chap", in turn: one for each session."""
        script = Path(__file__).with_name("concentrator.py")
        process = self.start(sys.executable, "-B", script, account, password, *methods, stdout=subprocess.PIPE)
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

    def publish(self, path, content, root="www"):
        file = self.folder / root / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(content)

    def publish_index(self, *releases, root="www"):
        """Each release is a version and a path."""
        entries = (f"<version> {version}\r\n<release-date> 15/03/2019\r\n<path> {path}\r\n" for version, path in releases)
        self.publish(INDEX_PATH, "".join(entries).encode(), root)

    def withdraw_index(self):
        (self.folder / "www" / INDEX_PATH).unlink()

    def withdraw_host_name(self):
        self._hosts.write_text("")
        self._name_server.send_signal(signal.SIGHUP)

    def publish_zip(self, path, name, content, damaged=False):
        """A damaged zip has the wrong checksum for its first file."""
        data = bytearray(self.info_zip({name: content}))
        if damaged:
            end = data.rfind(b"PK\5\6")
            directory = int.from_bytes(data[end + _DIRECTORY_OFFSET : end + _DIRECTORY_OFFSET + 4], "little")
            data[directory + _CHECKSUM_OFFSET] ^= 0xFF
        self.publish(path, bytes(data))

    def publish_packed(self, path, content):
        """Stored compressed, as NAME.gz, for the web server to unpack as it sends."""
        self.publish(f"{path}.gz", gzip.compress(content))

    def publish_script_output(self, name, content):
        """For the old web server to send from /cgi-bin/NAME, without a length."""
        script = self.folder / "old" / "cgi-bin" / name
        script.write_text(_CGI_SCRIPT)
        script.chmod(0o755)
        Path(f"{script}.data").write_bytes(content)

    def info_zip(self, files, *options):
        """An archive that Info-ZIP makes of the files, a dictionary of names and contents, in that order. A
        name that ends in "/" is a folder."""
        work = self.folder / "zipping"
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir()
        for name, content in files.items():
            if name.endswith("/"):
                (work / name).mkdir(parents=True)
            else:
                (work / name).write_bytes(content)
        subprocess.run(["zip", "-q", *options, "made.zip", *files], cwd=work, check=True)
        return (work / "made.zip").read_bytes()

    @staticmethod
    def streamed_zip(content):
        """What Info-ZIP makes of a pipe, into a pipe."""
        return subprocess.run(["zip", "-q", "-", "-"], input=content, capture_output=True, check=True).stdout

def python_zip(*files):
    """An archive that Python's zipfile makes, compressed; each file is a name and its content."""
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as made:
        for name, content in files:
            made.writestr(name, content)
    return archive.getvalue()
