// The page's side of bridge.h: the program calls these, and they call the
// handlers the page puts on Module.brackwen (page.js).
mergeInto(LibraryManager.library, {
  bw_show: function (rgba, w, h) {
    Module.brackwen.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
  },

  bw_wait_for_key__deps: ['$Asyncify'],
  bw_wait_for_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.brackwen.sleepUntilKey(wakeUp);
    });
  },

  bw_waiting: function (graphics, generation, line) {
    Module.brackwen.waiting(graphics !== 0, generation, line !== 0);
  },

  bw_error_output: function (text) {
    console.error(UTF8ToString(text));
  },

  bw_ended: function (status) {
    Module.brackwen.ended(status);
  },
});
