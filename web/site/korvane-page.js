// Shared by the two pages. The canvas keeps its picture's size in pixels and is shown at the
// largest whole multiple of it (counted in device pixels) that fits the window, so every
// picture pixel becomes a square of whole screen pixels: scaled up without blurring.
'use strict';

function korvaneFitCanvas(canvas, width, height, spareHeight) {
  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const across = Math.floor((document.documentElement.clientWidth - 32) * ratio / width);
    const down = Math.floor((window.innerHeight - spareHeight) * ratio / height);
    const scale = Math.max(1, Math.min(across, down));
    canvas.style.width = (width * scale / ratio) + 'px';
    canvas.style.height = (height * scale / ratio) + 'px';
  };
  fit();
  window.addEventListener('resize', fit);
}

// Lines the program prints, shown under the canvas and in the console (standard error as
// errors there).
function korvaneLogTo(element, errors) {
  return (...parts) => {
    const line = parts.join(' ');
    (errors ? console.error : console.log)(line);
    element.textContent += line + '\n';
  };
}
