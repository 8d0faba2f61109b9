"""A PPPoE access concentrator for one client. It serves the interface "wire", and hands the session's IP
packets to the kernel through the tunnel device "session".

Arguments: account, password, and the authentication method of each session.
"""

import fcntl
import hashlib
import os
import select
import socket
import struct
import sys

from scapy.layers import ppp
from scapy.layers.l2 import Ether

from internet import NAME_SERVER

OWN_MAC = "02:00:00:00:00:ac"
OWN_ADDRESS, CLIENT_ADDRESS = "203.0.113.1", "203.0.113.77"
COOKIE, CHALLENGE = b"a cookie", bytes(range(16))

PADO, PADI, PADR, PADS = 0x07, 0x09, 0x19, 0x65
SERVICE_NAME, AC_NAME, HOST_UNIQ, AC_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
IP, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK, ECHO_REQUEST, ECHO_REPLY = 1, 2, 3, 9, 10
OWN_MAGIC = b"\x5e\x55\x10\x17"
CHAP_RESPONSE, CHAP_SUCCESS, CHAP_FAILURE = 2, 3, 4
ALL_PROTOCOLS, TUNSETIFF, TUN_WITHOUT_HEADER = 3, 0x400454CA, 0x1001
SESSION_HEADERS = 22


class Concentrator:
    def __init__(self, account, password, *methods):
        self.account, self.password, self.methods = account.encode(), password.encode(), list(methods)
        self.session = 0x1200
        self.client = None
        self.wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ALL_PROTOCOLS))
        self.wire.bind(("wire", 0))
        self.tunnel = os.open("/dev/net/tun", os.O_RDWR)
        fcntl.ioctl(self.tunnel, TUNSETIFF, struct.pack("16sH22x", b"session", TUN_WITHOUT_HEADER))

    def serve(self):
        print("ready", flush=True)
        while True:
            readable, _, _ = select.select([self.wire, self.tunnel], [], [])
            if self.tunnel in readable:
                packet = os.read(self.tunnel, 2048)
                if self.client and packet[0] >> 4 == 4:
                    self.send(IP, packet)
            if self.wire in readable:
                self.receive(self.wire.recv(2048))

    def receive(self, data):
        frame = Ether(data)
        if ppp.PPPoED_Tags in frame:
            self.discover(frame)
        elif ppp.PPPoE in frame and frame.sessionid == self.session and frame.dst == OWN_MAC:
            payload = data[SESSION_HEADERS : SESSION_HEADERS + frame[ppp.PPPoE].len - 2]
            handlers = {IP: self.forward, LCP: self.lcp, PAP: self.pap, CHAP: self.chap, IPCP: self.ipcp}
            handlers[frame[ppp.PPP].proto](payload)

    def send(self, protocol, packet):
        payload = struct.pack(">H", protocol) + bytes(packet)
        self.wire.send(bytes(Ether(src=OWN_MAC, dst=self.client) / ppp.PPPoE(sessionid=self.session) / payload))

    def discover(self, frame):
        tags = {tag.tag_type: tag.tag_value for tag in frame.tag_list}
        answer = {kind: tags.get(kind) for kind in (SERVICE_NAME, HOST_UNIQ)}
        if frame.code == PADI and self.methods:
            header = ppp.PPPoED(code=PADO)
            answer |= {AC_NAME: b"test", AC_COOKIE: COOKIE}
        elif frame.code == PADR and tags.get(AC_COOKIE) == COOKIE:
            self.client, self.method = frame.src, self.methods.pop(0)
            self.session += 1
            header = ppp.PPPoED(code=PADS, sessionid=self.session)
        else:
            return
        tag_list = [ppp.PPPoETag(tag_type=kind, tag_value=value) for kind, value in answer.items()]
        self.wire.send(bytes(Ether(src=OWN_MAC, dst=frame.src) / header / ppp.PPPoED_Tags(tag_list=tag_list)))

    def forward(self, packet):
        os.write(self.tunnel, packet)

    def lcp(self, packet):
        if packet[0] == REQUEST:
            self.send(LCP, bytes([ACK]) + packet[1:])
            protocol = {"auth_protocol": CHAP, "algorithm": 5} if self.method == "chap" else {"auth_protocol": PAP}
            options = [ppp.PPP_LCP_MRU_Option(max_recv_unit=1492), ppp.PPP_LCP_Auth_Protocol_Option(**protocol)]
            self.send(LCP, ppp.PPP_LCP_Configure(code=REQUEST, id=1, options=options))
        elif packet[0] == ECHO_REQUEST:
            self.send(LCP, bytes([ECHO_REPLY]) + packet[1:4] + OWN_MAGIC + packet[8:])
        elif packet[0] == ACK and self.method == "chap":
            self.send(CHAP, ppp.PPP_CHAP_ChallengeResponse(code=REQUEST, id=7, value=CHALLENGE, optional_name="test"))

    def pap(self, packet):
        request = ppp.PPP_PAP_Request(packet)
        accepted = (request.username, request.password) == (self.account, self.password)
        self.conclude(PAP, ppp.PPP_PAP_Response(code=ACK if accepted else NAK, id=request.id), accepted)

    def chap(self, packet):
        response = ppp.PPP_CHAP_ChallengeResponse(packet)
        digest = hashlib.md5(bytes([response.id]) + self.password + CHALLENGE).digest()
        accepted = (response.code, response.optional_name, response.value) == (CHAP_RESPONSE, self.account, digest)
        self.conclude(CHAP, ppp.PPP_CHAP(code=CHAP_SUCCESS if accepted else CHAP_FAILURE, id=response.id), accepted)

    def conclude(self, protocol, verdict, accepted):
        self.send(protocol, verdict)
        if accepted:
            self.send(IPCP, ppp.PPP_IPCP(code=REQUEST, options=[ppp.PPP_IPCP_Option_IPAddress(data=OWN_ADDRESS)]))

    def ipcp(self, packet):
        request = ppp.PPP_IPCP(packet)
        if request.code != REQUEST:
            return
        if request.options[0].data == CLIENT_ADDRESS:
            self.send(IPCP, bytes([ACK]) + packet[1:])
            self.send(LCP, ppp.PPP_LCP_Echo(code="Echo-Request", id=9, magic_number=1))
        else:
            options = [ppp.PPP_IPCP_Option_IPAddress(data=CLIENT_ADDRESS), ppp.PPP_IPCP_Option_DNS1(data=NAME_SERVER)]
            self.send(IPCP, ppp.PPP_IPCP(code=NAK, id=request.id, options=options))


if __name__ == "__main__":
    Concentrator(*sys.argv[1:]).serve()
