"""A throwaway HTTP server for the HTTP client's tests, on 127.0.0.1.

Usage: http_probe_server.py [CERTIFICATE KEY]   (HTTPS with them)
Prints the port it listens on, then serves until it is killed:
  /set-cookie      sets the cookie "session=abc" and answers like /echo
  /redirect        sets the cookie "hop=1" and redirects to /landing
  /redirect-to?URL redirects to the URL
  /status/NNN      answers with status NNN
  /silent          accepts the request, prints "silent" and never answers
  /trickle         announces a reply of 1000 bytes and sends one a second
  /huge/N          a mail list of N letters (125 bytes each), sent at once
  /TT/NEW/mail/... the same list of 100 000 letters (12.5 MB)
  /TT/Chat/...?login=huge_chat...
                   a chat reply of 100 000 messages (9 MB)
  anything else    answers with the request exactly as received: the request
                   line, the header lines and the body
"""
import functools
import http.server
import ssl
import sys
import threading
import time


@functools.lru_cache(maxsize=4)
def mail_list(count):
    letter = ('<letter int_id="%d" time="1700000000" status="new" from="Kate">'
              '<theme>Привет</theme><text>Текст</text></letter>')
    return ('<mail><login>abc_1</login><folder>in</folder><letters count="%d">%s</letters></mail>'
            % (count, "".join(letter % (i % 100000) for i in range(count)))).encode()


@functools.lru_cache(maxsize=1)
def chat_reply(count):
    message = '<message time="1700000000" login="Kate" text="Привет, кто на заезд? %d"/>'
    return ('<chat><info><time>1700000000</time><rooms/></info><messages>%s</messages><people/></chat>'
            % "".join(message % i for i in range(count))).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        self.raw_requestline = self.rfile.readline(65537)
        if not self.raw_requestline:
            self.close_connection = True
            return
        self.received = self.raw_requestline
        if not self.parse_request():
            return
        length = int(self.headers.get("Content-Length", 0))
        self.received += self.headers.as_bytes().replace(b"\n", b"\r\n") + self.rfile.read(length)
        path = self.path
        if path == "/silent":
            print("silent", flush=True)
            threading.Event().wait()
        elif path == "/trickle":
            self.trickle(1000)
        elif path.startswith("/huge/"):
            self.answer(200, mail_list(int(path[len("/huge/"):])))
        elif path.startswith("/TT/NEW/mail/"):
            self.answer(200, mail_list(100000))
        elif path.startswith("/TT/Chat/") and "login=huge_chat" in path:
            self.answer(200, chat_reply(100000))
        elif path.startswith("/status/"):
            self.answer(int(path[len("/status/"):]), b"status page")
        elif path.startswith("/redirect-to?"):
            self.answer(302, b"", [("Location", path[len("/redirect-to?"):])])
        elif path == "/redirect":
            self.answer(302, b"", [("Location", "/landing"), ("Set-Cookie", "hop=1; Path=/")])
        elif path == "/set-cookie":
            self.answer(200, self.received, [("Set-Cookie", "session=abc; Path=/")])
        else:
            self.answer(200, self.received)

    # Stops when the client hangs up or every byte is sent.
    def trickle(self, length):
        self.send_response(200)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        try:
            for _ in range(length):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(1)
        except OSError:
            pass

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
            self.wfile.flush()
        except OSError:
            pass  # the client stopped reading a reply too large for it


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) == 3:
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = tls.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
