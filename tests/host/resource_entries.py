"""The directory of a resource file as the host tests check it."""
import struct


def resource_entries(path):
    """(kind, name, data from its position on) for every entry of the file at `path`."""
    with open(path, "rb") as f:
        data = f.read()
    count, directory = struct.unpack_from("<hd", data, 3)
    entries = []
    for i in range(count):
        at = int(directory) + 46 * i
        offset = struct.unpack_from("<d", data, at + 28)[0]
        entries.append((data[at + 2], data[at + 3:at + 28], data[int(offset):]))
    return entries
