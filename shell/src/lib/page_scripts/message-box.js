(function () {
  "use strict";
  var host = window.__VEYRA_HOST__;
  if (!host) return;
  window.alert = function (message) {
    host.invoke("plugin:dialog|message", { message: String(message) });
  };
  window.confirm = async function (message) {
    return host.invoke("plugin:dialog|confirm", { message: String(message) });
  };
})();
