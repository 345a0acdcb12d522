# Reads a screenshot of the X screen written by `xwd -root` (TrueColor, 24 or 32 bits a
# pixel), for the tests that look at what korvane shows under Xvfb.
import struct


class XwdScreen:
    def __init__(self, path):
        data = open(path, 'rb').read()
        if len(data) < 100:
            raise ValueError(f"{path}: not an xwd file")
        h = struct.unpack('>25I', data[:100])
        header_size, self.width, self.height = h[0], h[4], h[5]
        byte_order, bpp, ncolors = h[7], h[11], h[19]
        self._step = bpp // 8
        if self._step not in (3, 4) or not self.width or not self.height:
            raise ValueError(f"{path}: {bpp} bits a pixel is not read here")
        self._offset = header_size + ncolors * 12
        # Pixels of 24 bits come packed in 3 bytes while the header may still count rows of
        # 4 bytes a pixel: the row length is what the pixel data divides into.
        self._line = (len(data) - self._offset) // self.height
        if self._line < self.width * self._step:
            raise ValueError(f"{path}: the pixel data is short")
        self._order = 'big' if byte_order != 0 else 'little'
        self._masks = h[14], h[15], h[16]
        self._shifts = [self._shift(m) for m in self._masks]
        self._data = data

    @staticmethod
    def _shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    def rgb(self, x, y):
        start = self._offset + y * self._line + self._step * x
        p = int.from_bytes(self._data[start:start + self._step], self._order)
        return tuple((p & m) >> s for m, s in zip(self._masks, self._shifts))
