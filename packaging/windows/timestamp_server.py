#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An RFC 3161 time-stamping server on the loopback address, for the signing test only: each
query that is POSTed to it is answered by `openssl ts -reply` with the test's own time-stamping
certificate. Prints its address on the first line, then serves until it is ended or has served
MAX_REQUESTS queries.

Usage: timestamp_server.py OPENSSL_TS_CONFIG MAX_REQUESTS
"""
import http.server
import subprocess
import sys
import tempfile

config, max_requests = sys.argv[1], int(sys.argv[2])


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.NamedTemporaryFile(suffix=".tsq") as query_file:
            query_file.write(query)
            query_file.flush()
            reply = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file.name],
                capture_output=True,
            )
        if reply.returncode != 0:
            self.send_error(500, reply.stderr.decode(errors="replace"))
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply.stdout)))
        self.end_headers()
        self.wfile.write(reply.stdout)

    def log_message(self, format, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
print(f"http://127.0.0.1:{server.server_port}/", flush=True)
for _ in range(max_requests):
    server.handle_request()
