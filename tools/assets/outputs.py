"""Writing the build's outputs, and keeping slow results from one build to the next."""

import hashlib
import os
from pathlib import Path


def write_if_changed(path, content):
    """Leaves a file alone that already has this content, so that what depends on it is not rebuilt."""
    data = content.encode() if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def cached(folder, inputs, make):
    """The bytes that make() gives. `inputs` must hold everything that they depend on."""
    path = Path(folder) / hashlib.sha256(repr(inputs).encode()).hexdigest()
    if not path.exists():
        path.parent.mkdir(parents=True, exist_ok=True)
        # Several builds may share the cache, so an entry appears whole or not at all.
        partial = path.with_suffix(f".{os.getpid()}")
        partial.write_bytes(make())
        partial.replace(path)
    return path.read_bytes()
