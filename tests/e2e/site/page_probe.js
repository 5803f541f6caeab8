// Added to the demo pages by the end-to-end tests that check a page is live,
// after a script that sets pageProbe = {box: [left, top, width, height],
// colours: [CSS colour, ...]}. A square at box that takes the next of the
// colours on each click and tells the site the click's number, and a report
// of the page's input state (focus, focused element, elements under the
// pointer) sent to the site four times a second.
(function() {
var colours = pageProbe.colours;
var clicks = 0;
var marker = document.createElement('div');
marker.id = 'live-marker';
marker.style.cssText = 'position: fixed; z-index: 2147483647; left: ' + pageProbe.box[0] +
    'px; top: ' + pageProbe.box[1] + 'px; width: ' + pageProbe.box[2] +
    'px; height: ' + pageProbe.box[3] + 'px; background: ' + colours[0];
marker.addEventListener('click', function() {
    clicks += 1;
    marker.style.background = colours[clicks % colours.length];
    fetch('/live-click?clicks=' + clicks);
});
document.body.appendChild(marker);

function name(element) {
    if (!element) return null;
    return element.tagName.toLowerCase() + (element.id ? '#' + element.id : '');
}
setInterval(function() {
    var state = {
        focus: document.hasFocus(),
        active: name(document.activeElement),
        hover: Array.prototype.map.call(document.querySelectorAll(':hover'), name),
        visibility: document.visibilityState
    };
    fetch('/page-state', {method: 'POST', body: JSON.stringify(state)});
}, 250);
})();
