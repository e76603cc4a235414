# Runs pyhartsim (a public HART slave written by others, checked out outside the tree) on a
# pseudo-terminal: a pty has no modem lines, so the DTR its loop toggles around each reply is
# made a no-op. Usage: python3 pyhartsim_on_pty.py CHECKOUT (the port in HARTSIM_PORT).
import runpy
import sys

import serial

serial.Serial.dtr = property(lambda self: False, lambda self, value: None)
sys.path.insert(0, sys.argv[1])
runpy.run_module("hartsim.hartsim", run_name="__main__")
