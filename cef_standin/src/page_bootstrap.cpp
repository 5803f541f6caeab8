#include "page_bootstrap.h"

namespace cef_standin {

// Wire forms: a value is {t: "u"|"n"|"b"|"i"|"d"|"s"|"a"|"o"|"f", v}; an
// installed property is {n: name, a: attributes, t: "v"|"o"|"f", v|p|f}.
const std::string& PageBootstrapScript() {
    static const std::string script = R"JS((function () {
  var http = location.protocol === 'http:' || location.protocol === 'https:';
  var base = (http ? location.origin : 'http://cef-standin.invalid') + '/__cef_standin/';
  var send = XMLHttpRequest.prototype.send, open = XMLHttpRequest.prototype.open;
  var stringify = JSON.stringify, parse = JSON.parse, keys = Object.keys;
  var define = Object.defineProperty, isArray = Array.isArray, ErrorType = Error;
  function post(kind, body) {
    var xhr = new XMLHttpRequest();
    open.call(xhr, 'POST', base + kind, false);
    send.call(xhr, stringify(body));
    return parse(xhr.responseText);
  }
  function encode(v, depth) {
    if (v === undefined) return {t: 'u'};
    if (v === null) return {t: 'n'};
    switch (typeof v) {
      case 'boolean': return {t: 'b', v: v};
      case 'string': return {t: 's', v: v};
      case 'number':
        if ((v | 0) === v && !(v === 0 && 1 / v < 0)) return {t: 'i', v: v};
        return {t: 'd', v: isFinite(v) ? v : String(v)};
      case 'function': return {t: 'f'};
    }
    if (isArray(v)) {
      return {t: 'a', v: depth < 8 ? v.map(function (e) { return encode(e, depth + 1); }) : []};
    }
    var out = {};
    if (depth < 8) keys(v).forEach(function (k) { out[k] = encode(v[k], depth + 1); });
    return {t: 'o', v: out};
  }
  // A link clicked for another tab or window (Ctrl-, Shift- or
  // middle-click) is the runtime's to open: the engine would open a tab of
  // its own. A plain click is reported too: the navigation it starts is the
  // user's. Clicks the page has handled (default prevented) are left alone.
  function linkClick(e) {
    var middle = e.button === 1;
    if (!e.isTrusted || e.defaultPrevented || (e.button !== 0 && !middle)) return;
    var link = e.target && e.target.closest ? e.target.closest('a[href], area[href]') : null;
    if (!link || typeof link.href !== 'string' || link.protocol === 'javascript:') return;
    if (middle || e.ctrlKey || e.shiftKey) e.preventDefault();
    try {
      post('open', {u: link.href, m: middle, c: e.ctrlKey, s: e.shiftKey});
    } catch (x) {
    }
  }
  window.addEventListener('click', linkClick);
  window.addEventListener('auxclick', linkClick);
  // While the page goes away the engine refuses synchronous requests: calls
  // of native functions then go through the runtime's binding (an event of
  // the page's session, which outlives no page), and return nothing.
  var leaving = false, binding = window.__cefStandinLeaving;
  try {
    delete window.__cefStandinLeaving;
  } catch (e) {
  }
  window.addEventListener('pagehide', function () { leaving = true; });
  window.addEventListener('pageshow', function () { leaving = false; });
  var key = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var description;
  try {
    description = post('context', {k: key, u: location.href});
  } catch (e) {
    return;
  }
  function makeFunction(id, name) {
    var f = function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) args.push(encode(arguments[i], 0));
      if (leaving && binding) {
        binding(stringify({k: key, f: id, a: args}));
        return undefined;
      }
      var answer = post('call', {k: key, f: id, a: args});
      if ('e' in answer) throw new ErrorType(answer.e);
      return answer.v;
    };
    define(f, 'name', {value: name});
    return f;
  }
  function install(target, properties) {
    (properties || []).forEach(function (p) {
      var value;
      if (p.t === 'o') {
        value = {};
        install(value, p.p);
      } else if (p.t === 'f') {
        value = makeFunction(p.f, p.fn);
      } else {
        value = p.v;
      }
      try {
        define(target, p.n, {value: value, writable: !(p.a & 1), enumerable: !(p.a & 2),
                             configurable: !(p.a & 4)});
      } catch (e) {
      }
    });
  }
  install(window, description.p);
})();)JS";
    return script;
}

}  // namespace cef_standin
