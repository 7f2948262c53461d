// SDL's Web Audio output calls two of emscripten's JavaScript helpers without asking for them:
// the one that resumes an audio context on the page's first key press or click, and dynCall.
// This library entry depends on both, and the link includes it by name.
mergeInto(LibraryManager.library, {
  korvane_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  korvane_sdl_audio_helpers: function() {},
});
