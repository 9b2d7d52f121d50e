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
  Object.defineProperty(window, "__VEYRA_HOST__", {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
