#include "browser/page_bootstrap.h"

namespace cef_standin {

// Wire forms: a value the page sends is {t: "u"|"n"|"b"|"i"|"d"|"s"|"a"|"o"|"f",
// v}; a value the renderer describes is {t: "v"|"o"|"f", v|p|f} (an object
// with an interceptor has its number x), and an installed property is such a
// description, or an accessor {t: "g", f}, with {n: name, a: attributes}.
// The runtime builds described values in the page through the function kept
// under Symbol.for('cef-standin') on the global object.
const std::string& PageBootstrapScript() {
    static const std::string script = R"JS((function () {
  var http = location.protocol === 'http:' || location.protocol === 'https:';
  var base = (http ? location.origin : 'http://cef-standin.invalid') + '/__cef_standin/';
  var send = XMLHttpRequest.prototype.send, open = XMLHttpRequest.prototype.open;
  var stringify = JSON.stringify, parse = JSON.parse, keys = Object.keys;
  var define = Object.defineProperty, isArray = Array.isArray, ErrorType = Error;
  var capture = Error.captureStackTrace, global = window;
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
  // A call into the renderer: the answer's "d" describes a result, "e" is
  // an exception to throw.
  function callNative(call) {
    call.k = key;
    var answer = post('call', call);
    if ('e' in answer) throw new ErrorType(answer.e);
    return answer;
  }
  function makeFunction(id, name) {
    var f = function () {
      var args = [];
      for (var i = 0; i < arguments.length; ++i) args.push(encode(arguments[i], 0));
      if (leaving && binding) {
        binding(stringify({k: key, f: id, a: args}));
        return undefined;
      }
      // The caller's stack, for CefV8StackTrace::GetCurrent in the handler.
      var trace = {};
      capture(trace, f);
      var answer = callNative({f: id, a: args, g: this === global, s: trace.stack});
      return 'd' in answer ? build(answer.d) : undefined;
    };
    define(f, 'name', {value: name});
    return f;
  }
  // An accessor property of a native object: its getter and setter call back.
  function accessor(target, p) {
    define(target, p.n, {
      get: function () {
        var answer = callNative({f: p.f, i: 'get', n: p.n});
        return 'd' in answer ? build(answer.d) : undefined;
      },
      set: p.a & 1 ? undefined : function (v) {
        callNative({f: p.f, i: 'set', n: p.n, a: [encode(v, 0)]});
      },
      enumerable: !(p.a & 2), configurable: !(p.a & 4)});
  }
  // A native object with an interceptor: string keys are offered to it
  // first; what it does not answer is the object's own.
  function intercept(target, id) {
    return new Proxy(target, {
      get: function (t, k, r) {
        if (typeof k !== 'string') return Reflect.get(t, k, r);
        var answer = callNative({f: id, i: 'iget', n: k});
        return 'd' in answer ? build(answer.d) : Reflect.get(t, k, r);
      },
      set: function (t, k, v, r) {
        if (typeof k === 'string') callNative({f: id, i: 'iset', n: k, a: [encode(v, 0)]});
        return Reflect.set(t, k, v, r);
      },
      has: function (t, k) {
        if (typeof k === 'string' && 'd' in callNative({f: id, i: 'iget', n: k})) return true;
        return Reflect.has(t, k);
      }
    });
  }
  function build(d) {
    if (d.t === 'o') {
      var object = {};
      install(object, d.p);
      return 'x' in d ? intercept(object, d.x) : object;
    }
    return d.t === 'f' ? makeFunction(d.f, d.fn) : d.v;
  }
  function install(target, properties) {
    (properties || []).forEach(function (p) {
      try {
        if (p.t === 'g') {
          accessor(target, p);
        } else {
          define(target, p.n, {value: build(p), writable: !(p.a & 1), enumerable: !(p.a & 2),
                               configurable: !(p.a & 4)});
        }
      } catch (e) {
      }
    });
  }
  define(window, Symbol.for('cef-standin'), {value: build});
  install(window, description.p);
  (description.x || []).forEach(function (code) {
    try {
      (0, eval)(code);
    } catch (e) {
    }
  });
})();)JS";
    return script;
}

}  // namespace cef_standin
