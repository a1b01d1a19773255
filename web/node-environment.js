// Test programs run under node: they see the environment they were started with (ctest's
// SKYLOOM_ASSETS among it), as a native program would.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
});
