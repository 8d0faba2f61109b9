"""A name server on the path that lies first: for each query it sends at once answers that a forger on the
path could send, from the server's own address and port, then after a pause the true answer of the
resolver behind it. Over TCP it only passes the queries on.

Arguments: its address, the resolver's address, and the address that the forged answers give.
"""

import socket
import struct
import sys
import threading
import time

PORT = 53
PAUSE_SECONDS = 0.3
NAME_ERROR = 3


def forgeries(query, address):
    """An answer with another identifier, and one with the identifier but another question."""
    header = struct.pack(">HHHHHH", struct.unpack(">H", query[:2])[0] ^ 0x5A5A, 0x8180, 1, 1, 0, 0)
    record = struct.pack(">HHHIH", 0xC00C, 1, 1, 60, 4) + socket.inet_aton(address)
    other_id = header + query[12:] + record
    other_question = bytearray(query[:2] + struct.pack(">HHHHH", 0x8180 | NAME_ERROR, 1, 0, 0, 0) + query[12:])
    other_question[12 + 1] ^= 0x20
    return [other_id, bytes(other_question)]


def resolve(query, resolver):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as asking:
        asking.settimeout(5)
        asking.sendto(query, (resolver, PORT))
        return asking.recv(65535)


def serve_udp(server, resolver, address):
    while True:
        query, client = server.recvfrom(512)
        for forged in forgeries(query, address):
            server.sendto(forged, client)

        def answer(query=query, client=client):
            time.sleep(PAUSE_SECONDS)
            server.sendto(resolve(query, resolver), client)

        threading.Thread(target=answer, daemon=True).start()


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        more = connection.recv(count - len(data))
        if not more:
            raise ConnectionError
        data += more
    return data


def pass_on(client, resolver):
    with client, socket.create_connection((resolver, PORT), 5) as upstream:
        length = read_exactly(client, 2)
        upstream.sendall(length + read_exactly(client, struct.unpack(">H", length)[0]))
        length = read_exactly(upstream, 2)
        client.sendall(length + read_exactly(upstream, struct.unpack(">H", length)[0]))


def main(own, resolver, address):
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind((own, PORT))
    tcp = socket.create_server((own, PORT))
    threading.Thread(target=serve_udp, args=(udp, resolver, address), daemon=True).start()
    print("ready", flush=True)
    while True:
        client, _ = tcp.accept()
        threading.Thread(target=pass_on, args=(client, resolver), daemon=True).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
