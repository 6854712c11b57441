// SDL's browser audio calls these two emscripten helpers from its inline JavaScript; naming them
// as this function's dependencies brings them into the page.
mergeInto(LibraryManager.library, {
  tidy_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tidy_audio_helpers: function () {},
});
