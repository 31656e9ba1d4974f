# Writes tone.ogg, the small Ogg Vorbis fixture the audio tests decode: 0.25 s of a 440 Hz
# sine at 22050 Hz, mono. Uses the system's libsndfile through ctypes; run once, commit the file.
import ctypes, ctypes.util, math

SF_FORMAT_OGG, SF_FORMAT_VORBIS, SFM_WRITE = 0x200000, 0x0060, 0x20


class SF_INFO(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


sf = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
sf.sf_open.restype = ctypes.c_void_p
sf.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SF_INFO)]
sf.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
sf.sf_close.argtypes = [ctypes.c_void_p]
rate, frames = 22050, 22050 // 4
info = SF_INFO(0, rate, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0)
handle = sf.sf_open(b"tone.ogg", SFM_WRITE, ctypes.byref(info))
assert handle, "libsndfile could not open tone.ogg for writing"
data = (ctypes.c_float * frames)(*[0.5 * math.sin(2 * math.pi * 440 * i / rate) for i in range(frames)])
assert sf.sf_writef_float(handle, data, frames) == frames
sf.sf_close(handle)
