"""A small WebSocket client: text messages over one connection, enough for a
browser's remote protocols (Chromium's DevTools, Firefox's WebDriver BiDi)."""
import base64
import os
import socket
import struct
import urllib.parse


class WebSocket:
    def __init__(self, url, timeout=None):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {parts.path or '/'} HTTP/1.1\r\nHost: {parts.netloc}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        self.stream = self.sock.makefile("rb")
        status = self.stream.readline()
        if b" 101 " not in status:
            raise RuntimeError(f"the browser refused the WebSocket connection to {url}: {status!r}")
        while self.stream.readline() not in (b"\r\n", b""):
            pass

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])  # one whole text frame
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        mask = os.urandom(4)  # a client masks every frame
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def receive(self):
        """The next whole text message (control frames are skipped)."""
        data = b""
        while True:
            head = self.stream.read(2)
            if len(head) < 2:
                raise ConnectionError("the browser closed the WebSocket connection")
            first, second = head
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self.stream.read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self.stream.read(8))[0]
            chunk = self.stream.read(length)
            if first & 0x0F >= 0x8:
                continue  # close, ping, pong
            data += chunk
            if first & 0x80:
                return data.decode()

    def close(self):
        self.sock.close()
