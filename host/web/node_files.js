// Under node the program sees the machine's own files and standard streams, as the
// native program does: each folder at the top of the real root is mounted at the
// same path, the run starts in the real working folder, /dev/full refuses writes, and
// the streams pass bytes as they are (emscripten's own decode standard input as
// UTF-8 and end a last line that has no line end with one). A page brings its files
// itself (web/quillmark.js). This runs before emscripten sets ENVIRONMENT_IS_NODE,
// so it asks node itself.
if (typeof process === 'object' && process.versions && process.versions.node && !Module['page']) {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      var path = '/' + name;
      if (name === 'dev' || name === 'proc' || name === 'sys') return;
      try {
        if (!fs.statSync(path).isDirectory()) return;
      } catch (e) {
        return;
      }
      try { FS.mkdir(path); } catch (e) { /* there already: /tmp, /home */ }
      FS.mount(NODEFS, { root: path }, path);
    });
    FS.chdir(process.cwd());

    var ENOSPC = 51;  // emscripten's number for it
    FS.registerDevice(FS.makedev(1, 7), {
      read: function () { return 0; },
      write: function () { throw new FS.ErrnoError(ENOSPC); },
    });
    FS.mkdev('/dev/full', FS.makedev(1, 7));

    function rawOutput(fd) {
      function flush(tty) {
        if (tty.output.length) fs.writeSync(fd, Buffer.from(tty.output));
        tty.output = [];
      }
      return {
        put_char: function (tty, value) {
          if (value === null) return;
          tty.output.push(value);
          if (value === 10 || tty.output.length >= 4096) flush(tty);
        },
        flush: flush,
      };
    }
    var out = rawOutput(1), err = rawOutput(2);
    TTY.default_tty_ops.put_char = out.put_char;
    TTY.default_tty_ops.flush = out.flush;
    TTY.default_tty1_ops.put_char = err.put_char;
    TTY.default_tty1_ops.flush = err.flush;
    TTY.default_tty_ops.get_char = function (tty) {
      if (!tty.input.length) {
        var buffer = Buffer.alloc(4096), got = 0;
        try {
          got = fs.readSync(0, buffer, 0, buffer.length, null);
        } catch (e) {
          if (e.code !== 'EOF') throw e;
        }
        if (got === 0) return null;
        tty.input = Array.from(buffer.subarray(0, got));
      }
      return tty.input.shift();
    };
  });
}
