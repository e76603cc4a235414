#!/usr/bin/env python3
"""Drives hart-devsim's HART-IP server with the public `hartip` client library.

Usage: hartip_client.py HOST PORT udp|tcp plain|io-system

The library is found on PYTHONPATH. Prints one JSON object per line for every step:
{"step": name, "code": response code, "status": device status, "payload": hex of the data}
or {"step": name, "error": text} when the library raised. Exit status 0 when every step ran.
"""
import json
import sys

from hartip import HARTIPClient


def main():
    host, port, protocol, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    failed = False

    def report(step, call):
        nonlocal failed
        try:
            r = call()
            print(json.dumps({"step": step, "code": r.response_code, "status": r.device_status,
                              "payload": r.payload.hex()}), flush=True)
            return r
        except Exception as e:  # the test shows what the library said
            failed = True
            print(json.dumps({"step": step, "error": "%s: %s" % (type(e).__name__, e)}), flush=True)
            return None

    with HARTIPClient(host, port=port, protocol=protocol, timeout=3.0) as c:
        identity = report("0", c.read_unique_id)
        if identity is None or c.default_unique_addr is None:
            return 1
        me = c.default_unique_addr
        report("13", lambda: c.send_command(13, unique_addr=me))
        report("20", lambda: c.send_command(20, unique_addr=me))
        if mode == "io-system":
            report("74", lambda: c.send_command(74, unique_addr=me))
            report("84/1", lambda: c.send_command(84, data=b"\x00\x01", unique_addr=me))
            # Command 0 to the gauge on card 0, channel 0, polling address 0, with 5 preambles.
            report("77", lambda: c.send_command(77, data=bytes([0, 0, 5, 0x02, 0x80, 0, 0]), unique_addr=me))
        else:
            report("1", lambda: c.send_command(1, unique_addr=me))
            uid = bytes([me[0] & 0x3F]) + me[1:]
            # The library puts commands above 253 in command 31 itself.
            report("533", lambda: c.send_command(533, data=uid + b"\x00\x01", unique_addr=me))
            report("532", lambda: c.send_command(532, data=uid, unique_addr=me))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
