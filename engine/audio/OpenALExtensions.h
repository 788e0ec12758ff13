#pragma once
// The OpenAL Soft extensions' names (ALC_SOFT_loopback,
// AL_EXT_source_distance_model), from
// <AL/alext.h> where OpenAL Soft is the library. The browser build's OpenAL
// (emscripten's, on Web Audio) has no such header nor the extension: the
// names are declared here as the extension defines them, and the device finds
// the extension missing at run time and says so.
#include <AL/al.h>
#include <AL/alc.h>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define AL_SOURCE_DISTANCE_MODEL 0x200  // AL_EXT_source_distance_model
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
