#!/usr/bin/python3
"""Runs a reference script many times in one interpreter, for a test that asks it once per case:
the script and its imports (mpmath, numpy, scipy) load once instead of once a case.

  tools/serve_reference.py SCRIPT

Each line read holds the arguments of one run, separated by tabs; the script's main runs with
them (as main(argv) when it takes the command line, else with sys.argv set), and what it prints
follows, then a line "\\x04 <exit status>". An exception is written to the error stream and ends
that run with status 1. End of input ends the server.
"""
import contextlib
import importlib.util
import inspect
import io
import os
import sys
import traceback


def load(path):
    # Nothing is written beside the script (a checkout may be read-only).
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location("reference", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(module, path, args):
    argv = [path] + args
    out = io.StringIO()
    status = 0
    with contextlib.redirect_stdout(out):
        try:
            sys.argv = argv
            takes_argv = len(inspect.signature(module.main).parameters) > 0
            result = module.main(argv) if takes_argv else module.main()
            status = result if isinstance(result, int) else 0
        except SystemExit as e:
            status = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)
            if e.code is not None and not isinstance(e.code, int):
                print(e.code, file=sys.stderr)
        except Exception:
            traceback.print_exc()
            status = 1
    return out.getvalue(), status


def main(argv):
    path = argv[1]
    module = load(path)
    for line in sys.stdin:
        line = line.rstrip("\n")
        text, status = run(module, path, line.split("\t") if line else [])
        sys.stdout.write(text)
        if text and not text.endswith("\n"):
            sys.stdout.write("\n")
        sys.stdout.write("\x04 %d\n" % status)
        sys.stdout.flush()
        sys.stderr.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
