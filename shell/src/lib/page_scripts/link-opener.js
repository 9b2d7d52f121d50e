(function () {
  "use strict";
  var host = window.__VEYRA_HOST__;
  if (!host) return;
  // The page's own origin stands where a plain "http" origin would.
  var opened = /^(https?:\/\/|mailto:|tel:|veyra:\/\/localhost\/)/;
  function onClick(event) {
    var node = event.target;
    while (node && !(node.nodeType === 1 && node.matches("a"))) node = node.parentNode;
    if (!node) return;
    var href = node.href;
    if (typeof href !== "string" || href === "" || node.target !== "_blank" || !opened.test(href)) return;
    event.preventDefault();
    host.invoke("plugin:shell|open", { path: href });
  }
  function install() {
    if (document.body) document.body.addEventListener("click", onClick);
  }
  if (document.readyState === "interactive" || document.readyState === "complete") install();
  else document.addEventListener("DOMContentLoaded", install);
})();
