// Reads automation scripts (content/scripts/*.txt) as app/automation/script.cpp does: one step a
// line, '#' at the start of a line is a comment, paths with spaces are quoted.

// The lines from the one starting with `from` up to the one starting with `to` (excluded), with
// their line numbers in the file.
export function scriptSection(text, from, to) {
  const lines = text.split('\n').map((t, i) => ({ line: i + 1, text: t.trim() }));
  const start = lines.findIndex((l) => l.text.startsWith(from));
  if (start < 0) throw new Error(`no line starting with "${from}"`);
  const end = lines.findIndex((l, i) => i > start && l.text.startsWith(to));
  return lines.slice(start, end < 0 ? lines.length : end);
}

function nextArg(rest) {
  rest = rest.trim();
  if (!rest) return { arg: '', rest: '' };
  if (rest[0] === '"') {
    let arg = '';
    let i = 1;
    for (; i < rest.length && rest[i] !== '"'; ++i) {
      if (rest[i] === '\\' && i + 1 < rest.length) ++i;
      arg += rest[i];
    }
    if (i >= rest.length) throw new Error('unclosed quote');
    return { arg, rest: rest.slice(i + 1) };
  }
  const sp = rest.search(/[ \t]/);
  return sp < 0 ? { arg: rest, rest: '' } : { arg: rest.slice(0, sp), rest: rest.slice(sp) };
}

// [{line, cmd, args}]: a text step (expect-text's text, expect-log) keeps the rest of its line
// as one argument, unquoted when it is a single quoted one.
export function parseScript(lines) {
  const steps = [];
  for (const { line, text } of lines) {
    if (!text || text.startsWith('#')) continue;
    try {
      let { arg: cmd, rest } = nextArg(text);
      const args = [];
      const textArgs = cmd === 'expect-text' ? 1 : cmd === 'expect-log' ? 0 : Infinity;
      while (rest.trim() && args.length < textArgs) {
        const n = nextArg(rest);
        args.push(n.arg);
        rest = n.rest;
      }
      if (rest.trim()) {
        const r = rest.trim();
        let whole = r;
        if (r[0] === '"') {
          const n = nextArg(r);
          if (!n.rest.trim()) whole = n.arg;
        }
        args.push(whole);
      }
      steps.push({ line, cmd, args });
    } catch (e) {
      throw new Error(`line ${line}: ${e.message} (in: ${text})`);
    }
  }
  return steps;
}
