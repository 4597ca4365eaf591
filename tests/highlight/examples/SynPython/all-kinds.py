#!/usr/bin/env python3
"""Every token kind of the Python highlighter."""
import os
from typing import Any


@dataclass(frozen=True)
class Point:
    x: int = 0x_ff
    y: float = 1_000.5e-3
    z: complex = 3j

    def norm(self) -> float:
        return abs(self.x) ** 2 + len(b'\x00bytes')


def show(value: Any) -> str:
    name = f"{value!r:>10} and {{braces}} {os.sep}"
    raw = r"C:\path\n"
    match value:
        case [first, *rest] if first > 0:
            return name
        case _:
            return raw + "\n\u00e9" + 'it\'s'
    type Alias = list[int]
    return $
