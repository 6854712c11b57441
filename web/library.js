// SDL's browser audio calls these two emscripten helpers from its inline JavaScript; naming them
// as this function's dependencies brings them into the page.
mergeInto(LibraryManager.library, {
  tidy_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tidy_audio_helpers: function () {},

  // SDL sizes the canvas's drawing by the screen's pixel ratio. Filling every pixel of a phone's
  // screen costs more frames than the sharper picture is worth: the drawing is kept within
  // 1920 x 1080 (either way round) and the browser scales it to the page.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = window.devicePixelRatio || 1;
    var w = window.innerWidth || 1, h = window.innerHeight || 1;
    return Math.min(ratio, 1920 / Math.max(w, h), 1080 / Math.min(w, h));
  },
});
