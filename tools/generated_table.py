"""The command line shared by the table generators: print, write or check a generated source."""
import sys


def emit(source, argv):
    """--write FILE writes the source, --check FILE exits 1 when FILE differs, else prints it."""
    if "--write" in argv:
        with open(argv[argv.index("--write") + 1], "w") as f:
            f.write(source)
    elif "--check" in argv:
        with open(argv[argv.index("--check") + 1]) as f:
            if f.read() != source:
                print("table differs from a fresh one", file=sys.stderr)
                return 1
    else:
        sys.stdout.write(source)
    return 0
