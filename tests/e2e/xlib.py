"""The two things the end-to-end tests need from Xlib that xdotool does not offer: ask a window to
close as a window manager's close box does (WM_DELETE_WINDOW), and read a window's pixels."""
import ctypes
import ctypes.util

from ximage import rows_from_rgb

_x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                         ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x.XFree.argtypes = [ctypes.c_void_p]

# Xlib's default error handler ends the process; a window that has gone away must only fail the call.
_ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ErrorHandler(lambda display, event: 0)
_x.XSetErrorHandler.argtypes = [_ErrorHandler]
_x.XSetErrorHandler(_ignore_errors)

ClientMessage = 33
ZPixmap = 2
AllPlanes = 0xFFFFFFFFFFFFFFFF


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Display:
    def __init__(self, name):
        self.handle = _x.XOpenDisplay(name.encode())
        if not self.handle:
            raise RuntimeError(f"cannot open display {name}")

    def close(self):
        _x.XCloseDisplay(self.handle)

    def request_close(self, window):
        """What a window manager sends when the user clicks the close box."""
        protocols = _x.XInternAtom(self.handle, b"WM_PROTOCOLS", 0)
        delete = _x.XInternAtom(self.handle, b"WM_DELETE_WINDOW", 0)
        event = _XEvent()
        event.xclient.type = ClientMessage
        event.xclient.window = window
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[0] = delete
        event.xclient.data[1] = 0  # CurrentTime
        _x.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event))
        _x.XFlush(self.handle)

    def grab(self, window, width, height):
        ptr = _x.XGetImage(self.handle, window, 0, 0, width, height, AllPlanes, ZPixmap)
        if not ptr:
            raise RuntimeError("XGetImage failed")
        image = _XImage.from_address(ptr)
        if image.bits_per_pixel != 32:
            raise RuntimeError(f"unsupported image: {image.bits_per_pixel} bits per pixel")

        def shift(mask):
            return (mask & -mask).bit_length() - 1

        offsets = [shift(m) // 8 for m in (image.red_mask, image.green_mask, image.blue_mask)]
        if image.byte_order != 0:
            offsets = [3 - o for o in offsets]
        raw = ctypes.string_at(image.data, image.bytes_per_line * height)
        result = rows_from_rgb(width, height, raw, 4, *offsets, stride=image.bytes_per_line)
        _x.XFree(image.data)
        _x.XFree(ptr)
        return result
