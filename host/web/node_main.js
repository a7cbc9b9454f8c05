// `node qmark.js ARGUMENTS` runs qmark as the native program runs, exit status and all.
if (typeof require === 'function' && typeof module === 'object' && require.main === module) {
  Quillmark({ arguments: process.argv.slice(2), thisProgram: 'qmark' });
}
