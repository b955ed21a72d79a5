// The page bridge, run in every skin page in a world of its own that shares only the document with the
// page's scripts, so that no page script can reach the program. It listens on the document in the
// bubble phase, so the page's own handlers (a row click writing "seq") have run when the event and
// the snapshot of bound values are sent. Only what the learner did acts: a click or a choice that a
// script made up (el.click(), dispatchEvent) runs no handler; it only brings the bound values up to date.
// A trusted click is not enough: the engine marks as trusted the click it sends to a label's control,
// also when a script clicked the label. A click acts only as the end of the learner's own press: the
// release of the mouse inside the clicked element (or on a label of it), or Enter or Space on it, in the
// same task that dispatches the click, and each element at most once per press.
(function () {
  'use strict';
  if (location.protocol !== 'skin:' || window.__velmoraHost) return;
  var host = { cfg: null, bridge: null, queue: [], pushed: false };
  window.__velmoraHost = host;

  function isRadio(el) { return el.tagName === 'INPUT' && String(el.type).toLowerCase() === 'radio'; }
  function radioGroup(name) {
    return Array.prototype.filter.call(document.getElementsByTagName('input'), function (el) {
      return isRadio(el) && (el.name === name || el.getAttribute('id') === name);
    });
  }
  function values() {
    var out = {};
    if (!host.cfg) return out;
    host.cfg.bound.forEach(function (b) {
      if (b.kind === 'radio') {
        var group = radioGroup(b.id);
        if (!group.length) return;
        var index = -1;
        for (var i = 0; i < group.length; ++i) if (group[i].checked) { index = i; break; }
        out[b.id] = index;
        return;
      }
      var el = document.getElementById(b.id);
      if (!el) return;
      if (b.kind === 'check') out[b.id] = !!el.checked;
      else if (b.kind === 'inner') out[b.id] = el.innerText;
      else out[b.id] = (el.value === undefined || el.value === null) ? '' : String(el.value);
    });
    return out;
  }
  function describe(el) {
    return { id: el.getAttribute('id'), cls: el.getAttribute('class') || '', tag: el.tagName };
  }
  function send(args) {
    if (host.bridge) host.bridge[args[0]].apply(host.bridge, args.slice(1));
    else host.queue.push(args);
  }
  function sendEvent(kind, key, el) { send(['pageEvent', kind, key, describe(el), values()]); }

  // The learner's last press: the element it ended on, and the elements whose click it has already made
  // act. It lasts until the engine's next task: the click a press makes is dispatched in the same one.
  // A key stroke is one press from its key-down to its key-up, whichever of them the engine clicks on; it
  // counts only on the element that had the focus when the key went down, so a script that moves the focus
  // while the key is down does not pass the learner's key on to another button.
  var press = null, keyPress = null;
  function arm(p) {
    press = p;
    setTimeout(function () { if (press === p) press = null; }, 0);
  }
  function activates(ev) { return ev.key === 'Enter' || ev.key === ' ' || ev.key === 'Spacebar'; }
  function trustedElement(ev) { return ev.isTrusted && ev.target && ev.target.nodeType === 1; }
  window.addEventListener('mouseup', function (ev) {
    if (trustedElement(ev)) arm({ target: ev.target, acted: [] });
  }, true);
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (ev) {
      if (!trustedElement(ev) || !activates(ev)) return;
      if (type === 'keydown') keyPress = { target: ev.target, acted: [] };
      if (keyPress && keyPress.target === ev.target) arm(keyPress);
      else press = null;
    }, true);
  });
  function isLearnersClick(ev) {
    var el = ev.target;
    if (!ev.isTrusted || !press || !el || el.nodeType !== 1 || press.acted.indexOf(el) >= 0) return false;
    var label = press.target.closest ? press.target.closest('label') : null;
    if (!el.contains(press.target) && !(label && label.control === el)) return false;
    press.acted.push(el);
    return true;
  }

  document.addEventListener('click', function (ev) {
    if (!host.cfg || !isLearnersClick(ev)) return;
    var idEl = null, clsEl = null, cls = null;
    for (var el = ev.target; el && el.nodeType === 1; el = el.parentElement) {
      var id = el.getAttribute('id');
      if (!idEl && id !== null && host.cfg.ids.indexOf(id) >= 0) idEl = el;
      if (!clsEl && el.classList) {
        for (var i = 0; i < el.classList.length; ++i) {
          if (host.cfg.classes.indexOf(el.classList[i]) >= 0) { clsEl = el; cls = el.classList[i]; break; }
        }
      }
    }
    if (idEl) sendEvent('click', idEl.getAttribute('id'), idEl);
    if (clsEl) sendEvent('class', cls, clsEl);
  }, false);
  document.addEventListener('change', function (ev) {
    if (!host.cfg) return;
    var el = ev.target;
    var id = el && el.getAttribute ? el.getAttribute('id') : null;
    if (ev.isTrusted && el && el.tagName === 'SELECT' && id !== null && host.cfg.selects.indexOf(id) >= 0)
      sendEvent('change', id, el);
    else send(['valuesChanged', values()]);
  }, false);
  document.addEventListener('input', function () {
    if (host.cfg) send(['valuesChanged', values()]);
  }, false);

  host.push = function (vals) {
    if (!host.cfg) return;
    host.cfg.bound.forEach(function (b) {
      if (!(b.id in vals)) return;
      var v = vals[b.id];
      if (b.kind === 'radio') {
        radioGroup(b.id).forEach(function (el, i) { el.checked = (i === v); });
        return;
      }
      var el = document.getElementById(b.id);
      if (!el) return;
      if (b.kind === 'check') el.checked = !!v;
      else if (b.kind === 'inner') el.innerText = v;
      else el.value = v;
    });
  };
  // Called by the host once the document has loaded: 1 when this document is new (values pushed),
  // 2 when it was already connected (a same-document navigation; the page keeps what it shows).
  host.load = function (cfg, vals) {
    host.cfg = cfg;
    if (host.pushed) return 2;
    host.pushed = true;
    host.push(vals);
    return 1;
  };

  // The host may have asked for the set-up before this script ran: announcing ourselves makes it ask
  // again, whatever the order.
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host.bridge = channel.objects.host;
    var queued = host.queue;
    host.queue = [];
    queued.forEach(send);
    host.bridge.announce();
  });
})();
