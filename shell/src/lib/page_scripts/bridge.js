(function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.veyra;
  if (!channel || window.__VEYRA_HOST__) return;
  var post = channel.postMessage.bind(channel);
  function invoke(cmd, args) {
    var message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error && error.message ? error.message : error));
    }
    return post(message).then(
      function (reply) {
        return JSON.parse(reply);
      },
      function (error) {
        // The host rejects with an Error; pages receive its text, as every caller expects.
        throw error && typeof error.message === "string" ? error.message : String(error);
      }
    );
  }
  // The page's step before its window closes (its last writes); the shell awaits it, for a while.
  var closeStep = null;
  function onClose(step) {
    if (typeof step !== "function") throw new TypeError("onClose takes a function");
    closeStep = step;
    return function () {
      if (closeStep === step) closeStep = null;
    };
  }
  function runCloseStep() {
    var step = closeStep;
    if (!step) return Promise.resolve(null);
    return Promise.resolve()
      .then(function () {
        return step();
      })
      .then(function () {
        return true;
      });
  }
  Object.defineProperty(window, "__VEYRA_HOST__", {
    value: Object.freeze({ invoke: invoke, onClose: onClose, runCloseStep: runCloseStep }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
