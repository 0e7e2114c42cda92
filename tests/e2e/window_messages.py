"""Sends a window the client messages a window manager's buttons send or act on (libX11 through
ctypes, so that it works with any window manager, or none where none is needed).

  window_messages.py close WINDOW_ID
      Presses the window's close box: the WM_DELETE_WINDOW message a window manager sends when the
      close box is clicked (no window manager needed).
  window_messages.py maximize|restore WINDOW_ID
      Asks the window manager to maximize the window or to restore its size, as its maximize
      button does (_NET_WM_STATE, sent to the root window).
"""

import ctypes
import sys

CLIENT_MESSAGE = 33
SUBSTRUCTURE_REDIRECT_AND_NOTIFY = (1 << 20) | (1 << 19)
STATE_REMOVE, STATE_ADD = 0, 1


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("close", "maximize", "restore"):
        sys.exit(__doc__)
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    window = int(sys.argv[2], 0)
    event = Event()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.format = 32
    if sys.argv[1] == "close":
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        target, mask = window, 0
    else:
        event.xclient.message_type = x11.XInternAtom(display, b"_NET_WM_STATE", 0)
        event.xclient.data[0] = STATE_ADD if sys.argv[1] == "maximize" else STATE_REMOVE
        event.xclient.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
        event.xclient.data[2] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
        event.xclient.data[3] = 1  # a normal application's request
        target, mask = x11.XDefaultRootWindow(display), SUBSTRUCTURE_REDIRECT_AND_NOTIFY
    if not x11.XSendEvent(display, target, 0, mask, ctypes.byref(event)):
        sys.exit("the message was not sent")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


main()
