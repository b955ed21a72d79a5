// The page bridge: run in every skin page, in a world of its own that shares only the document with the
// page's scripts, so that no page script can reach the program. It sends the learner's clicks and choices
// on mapped elements to the program with the page's bound values, and puts the program's values into the
// page.
//
// Only what the learner did acts, and one press of the learner acts at most once. A press is a mouse
// button's press and release, or a key's stroke from its key-down to its key-up. A script cannot make a
// trusted event of its own, but the engine marks as trusted the click it passes from a label to its
// control, also when a script clicked the label, and a script may answer the learner's own input with
// such clicks, from its handlers or from timers. So a click acts only when it is the click the engine made
// of the event that ended the learner's press: it carries that event's time stamp, which the engine copies
// into the click it makes of it (the click of a mouse release, of Enter on a button or link, of Space's
// release; the click a label passes on), while a click a script causes carries the time it was made. The
// press acts on the element it began and ended on (or the control of the label it did), and once.
//
// The bridge runs as soon as a document is made, before any script of the page: its listeners on the window
// come first, so it hears of every event in the document before a page's script can stop it. A press acts
// only while the engine handles it: a script that keeps one of the press's own events and dispatches it
// again later (to have a label pass it on as a trusted click with the press's time stamp) spends the press,
// acted or not, before that click comes.
(function () {
  'use strict';
  // The one name the host finds the bridge by: a property of this world's own window, fixed once set. An
  // element named so (a page reaches the window's named properties from every world) does not shadow it,
  // and cannot pass for it.
  var NAME = '__velmoraHost';
  var getOwn = Object.getOwnPropertyDescriptor;
  if (location.protocol !== 'skin:' || getOwn(window, NAME)) return;
  var host = { cfg: null, bridge: null, queue: [], pushed: false };
  Object.defineProperty(window, NAME, { value: host });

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

  // The learner's presses. The program acts once per press of a document: `doc` names this document's
  // presses, `id` counts them.
  var doc = Math.random().toString(36).slice(2) + '.' + Date.now().toString(36);
  var presses = 0;
  var press = null;
  // The keys down, each with the press of its stroke: a stroke runs from its key's key-down to its key-up,
  // whatever other key goes down meanwhile. By the key's place on the keyboard, which the other keys held
  // with it do not change.
  var keysDown = Object.create(null);
  function keyOf(ev) { return ev.code || ev.key; }
  // The element the learner moved the focus to, with the mouse or the Tab key; null when a script moved
  // it (the engine gives a focus that a script or a label made no input device). While the page itself
  // is without the focus (the learner is in another window), the element is kept aside: it is the
  // learner's again when the page gets the focus back with it.
  var learnersFocus = null, awayFocus = null;

  function trustedOnElement(ev) { return ev.isTrusted && ev.target && ev.target.nodeType === 1; }
  function begin(ev, kind) {
    press = {
      id: ++presses, kind: kind, key: ev.key, target: ev.target, upTarget: ev.target,
      // A key counts only on an element the learner chose: a script that moves the focus to a mapped
      // button does not make the learner's next key press it.
      learners: kind === 'mouse' || ev.target === learnersFocus,
      stamps: [ev.timeStamp], ends: [], click: null, clicks: 0, acted: false, spent: false
    };
  }
  function note(ev) {
    if (press.stamps.indexOf(ev.timeStamp) < 0) press.stamps.push(ev.timeStamp);
  }
  // Heard first of every event the bridge listens for: a made-up event carries the time it was made, so
  // one with a time stamp of the press is one of the learner's own, dispatched again by a script.
  function heard(ev) {
    if (ev.isTrusted) return;
    var live = Object.keys(keysDown).map(function (k) { return keysDown[k]; });
    if (press) live.push(press);
    live.forEach(function (p) { if (p.stamps.indexOf(ev.timeStamp) >= 0) p.spent = true; });
  }

  var listeners = [];
  function on(target, type, fn, capture) { listeners.push([target, type, fn, capture]); }
  // Puts the listeners on the document (again): a page that calls document.open() erases the listeners of
  // its document, and as the standard has it, of its window. Adding one that is there changes nothing.
  function listen() {
    listeners.forEach(function (l) { l[0].addEventListener(l[1], l[2], l[3]); });
  }

  on(window, 'focus', function (ev) {
    if (ev.target === window) return;
    var back = ev.target === awayFocus;
    awayFocus = null;
    learnersFocus = ev.isTrusted && (ev.sourceCapabilities || back) ? ev.target : null;
  }, true);
  on(window, 'blur', function (ev) {
    if (ev.target === window || ev.target !== learnersFocus) return;
    awayFocus = ev.isTrusted && !document.hasFocus() ? learnersFocus : null;
    learnersFocus = null;
  }, true);
  on(window, 'mousedown', function (ev) {
    heard(ev);
    if (!ev.isTrusted) return;
    if (ev.button === 0 && trustedOnElement(ev)) begin(ev, 'mouse');
    else press = null;
  }, true);
  on(window, 'mouseup', function (ev) {
    heard(ev);
    if (!trustedOnElement(ev) || ev.button !== 0 || !press || press.kind !== 'mouse' || press.ends.length)
      return;
    press.upTarget = ev.target;
    press.ends.push(ev);
    note(ev);
  }, true);
  // A held key repeats its key-down without starting a new stroke (the page host gives the engine a held
  // key as one stroke, however the desktop repeats it). A link clicks on Enter's key-down, a button on its
  // key-press, and Space clicks on its release.
  on(window, 'keydown', function (ev) {
    heard(ev);
    if (!trustedOnElement(ev) || ev.repeat) return;
    begin(ev, 'key');
    press.ends.push(ev);
    keysDown[keyOf(ev)] = press;
  }, true);
  // The key's own stroke is the press again when its key-press or key-up comes, also after another key's
  // press began.
  ['keypress', 'keyup'].forEach(function (type) {
    on(window, type, function (ev) {
      heard(ev);
      if (!trustedOnElement(ev)) return;
      var stroke = keysDown[keyOf(ev)];
      if (type === 'keyup') delete keysDown[keyOf(ev)];
      if (stroke && ev.target === stroke.target) {
        press = stroke;
        press.ends.push(ev);
        note(ev);
      }
    }, true);
  });

  // True when `ev` is a click the engine made of the event that ended the learner's press, once that
  // event had been handled (a click a script makes while the page handles it is not), while the press is
  // not spent.
  function endsPress(ev) {
    if (!ev.isTrusted || !press || press.acted || press.spent) return false;
    return press.ends.some(function (end) { return end.eventPhase === 0 && end.timeStamp === ev.timeStamp; });
  }
  // The label the press began and ended in, if any.
  function pressedLabel() {
    var label = press.target.closest ? press.target.closest('label') : null;
    return label && label.contains(press.upTarget) ? label : null;
  }
  // True when `el` is what the press began and ended on: it holds both ends of a mouse press, or it is
  // the control of the label that does and the engine passes it the press's click after that click was
  // handled; for a key, it holds the element the learner focused and pressed the key on.
  function pressedOn(el, ev) {
    if (press.kind === 'key')
      return press.learners && ev.target === press.target && el.contains(press.target);
    if (el.contains(press.target) && el.contains(press.upTarget)) return true;
    var label = pressedLabel();
    return !!label && label.control === el && ev.target === el && press.click !== null &&
           press.click !== ev && press.click.eventPhase === 0 && label.contains(press.click.target);
  }
  function act(events) {
    press.acted = true;
    send(['pageEvent', doc, press.id, events, values()]);
  }

  // The engine makes at most two clicks of the event that ends a press: its own, and the one a label
  // passes on to its control once that click has been handled. Another click is no part of the press's
  // handling: the press is spent.
  on(window, 'click', function (ev) {
    heard(ev);
    if (!endsPress(ev)) return;
    if (++press.clicks > 2) press.spent = true;
    else if (!press.click) press.click = ev;
  }, true);
  // In the bubble phase on the window, so the page's own handlers (a row click writing "seq") have run
  // when the event and the snapshot of bound values are sent.
  on(window, 'click', function (ev) {
    if (!host.cfg || !endsPress(ev) || !ev.target || ev.target.nodeType !== 1) return;
    var idEl = null, clsEl = null, cls = null;
    for (var el = ev.target; el && el.nodeType === 1; el = el.parentElement) {
      var id = el.getAttribute('id');
      if (!idEl && id !== null && host.cfg.ids.indexOf(id) >= 0 && pressedOn(el, ev)) idEl = el;
      if (!clsEl && el.classList && pressedOn(el, ev)) {
        for (var i = 0; i < el.classList.length; ++i) {
          if (host.cfg.classes.indexOf(el.classList[i]) >= 0) { clsEl = el; cls = el.classList[i]; break; }
        }
      }
    }
    var events = [];
    if (idEl) events.push({ kind: 'click', key: idEl.getAttribute('id'), element: describe(idEl) });
    if (clsEl) events.push({ kind: 'class', key: cls, element: describe(clsEl) });
    if (events.length) act(events);
  }, false);
  // A select's choice acts when the learner's own press or key began on that select.
  on(window, 'change', function (ev) {
    if (!host.cfg) return;
    var el = ev.target;
    var id = el && el.getAttribute ? el.getAttribute('id') : null;
    if (ev.isTrusted && el && el.tagName === 'SELECT' && id !== null && host.cfg.selects.indexOf(id) >= 0 &&
        press && !press.acted && !press.spent && press.learners && el.contains(press.target))
      act([{ kind: 'change', key: id, element: describe(el) }]);
    else send(['valuesChanged', values()]);
  }, false);
  on(window, 'input', function () {
    if (host.cfg) send(['valuesChanged', values()]);
  }, false);

  host.push = function (vals, cfg) {
    cfg = cfg || host.cfg;
    if (!cfg) return;
    cfg.bound.forEach(function (b) {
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

  listen();
  // A document that a page's script opened again has lost the listeners: they are put back, and a press of
  // the document that went is over.
  new MutationObserver(function () {
    listen();
    press = null;
    keysDown = Object.create(null);
  }).observe(document, { childList: true });

  // The values the host gave this document when it was made show from its first full drawing, not a moment
  // after it: they are put in once the document has been read, before the page's own handlers of that
  // moment run. The event map waits for the host: it binds the document once it has loaded, and pushes the
  // values of that moment.
  function ready() {
    var start = getOwn(window, '__velmoraStart');
    start = start && start.value;
    if (start && start.cfg && start.vals) host.push(start.vals, start.cfg);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', ready, true);
  else ready();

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
