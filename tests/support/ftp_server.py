"""A throwaway FTP server for tests: serves one folder on 127.0.0.1, read-only
unless told to take uploads.

Usage: ftp_server.py FOLDER USER PASSWORD [BYTES_PER_SECOND [writable]]
BYTES_PER_SECOND 0 serves at full speed.
Prints the port it listens on, then serves until it is killed.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

folder, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
writable = len(sys.argv) > 5 and sys.argv[5] == "writable"
authorizer.add_user(user, password, folder, perm="elrw" if writable else "elr")
handler = FTPHandler
handler.authorizer = authorizer
if len(sys.argv) > 4 and int(sys.argv[4]) > 0:
    # Slow downloads leave time to break a transfer in the middle.
    throttled = ThrottledDTPHandler
    throttled.write_limit = int(sys.argv[4])
    handler.dtp_handler = throttled
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
