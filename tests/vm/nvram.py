"""The platform's variable store as a file, read and added to from outside the machine."""

import struct
import uuid
from collections import namedtuple

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
NON_VOLATILE, BOOT_TIME, RUNTIME = 1, 2, 4

Variable = namedtuple("Variable", "offset attributes value")

# Start mark, state, attributes, (count, time and key of authenticated writes), name size, data size, GUID.
_RECORD = struct.Struct("<HBxI28xII16s")
_START_MARK = 0x55AA
_STATE_OFFSET = 2
# A running machine can be caught in the middle of a write, which the first and third states show.
_HEADER_UNFINISHED, _ADDED, _BEING_REPLACED, _DELETED = 0xFF, 0x3F, 0x3E, 0x3C
_VOLUME_HEADER_LENGTH_OFFSET = 48
_STORE_HEADER_SIZE = 28


class Nvram:
    def __init__(self, path):
        self._path = path

    def _scan(self):
        """The live variables by (name, GUID), and where the free space starts."""
        image = self._path.read_bytes()
        offset = struct.unpack_from("<H", image, _VOLUME_HEADER_LENGTH_OFFSET)[0] + _STORE_HEADER_SIZE
        variables = {}
        while True:
            mark, state, attributes, name_size, data_size, guid = _RECORD.unpack_from(image, offset)
            if mark != _START_MARK:
                return variables, offset
            if state == _HEADER_UNFINISHED:
                # A cut while the header was written: its sizes may be half there, and no name or data
                # followed. The firmware steps over the header alone and writes on behind it.
                offset += _RECORD.size
                continue
            data = offset + _RECORD.size + name_size
            if state in (_ADDED, _BEING_REPLACED):
                name = image[offset + _RECORD.size : data - 2].decode("utf-16-le")
                key = (name, str(uuid.UUID(bytes_le=guid)).upper())
                variables[key] = Variable(offset, attributes, image[data : data + data_size])
            offset = (data + data_size + 3) & ~3

    def find(self, name, guid=None):
        """The GUID is needed only where the name is not unique."""
        matches = [v for key, v in self._scan()[0].items() if key[0] == name and guid in (None, key[1])]
        assert len(matches) <= 1, f"several variables are called {name}"
        return matches[0] if matches else None

    def get(self, name, guid=None):
        variable = self.find(name, guid)
        return variable and variable.value

    def values(self):
        return {key: variable.value for key, variable in self._scan()[0].items()}

    def set(self, name, value, guid=GLOBAL, attributes=NON_VOLATILE | BOOT_TIME | RUNTIME):
        """Only while the machine is off."""
        variables, free = self._scan()
        encoded = (name + "\0").encode("utf-16-le")
        header = _RECORD.pack(_START_MARK, _ADDED, attributes, len(encoded), len(value), uuid.UUID(guid).bytes_le)
        with open(self._path, "r+b") as image:
            if (name, guid) in variables:
                image.seek(variables[name, guid].offset + _STATE_OFFSET)
                image.write(bytes([_DELETED]))
            image.seek(free)
            image.write(header + encoded + value)
