// Parses each PowerShell file named on the command line with the tree-sitter PowerShell grammar
// and prints every syntax error with its line and column. Exit code 0: all files parse; 1: one
// does not; 2: the grammar cannot be loaded. With --baris it reads one path a line from its
// standard input instead and answers each with one JSON line {"sah": bool, "galat": [...]}, so a
// test loads the grammar once.
import { Parser, Language } from 'web-tree-sitter';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sini = path.dirname(fileURLToPath(import.meta.url));
let parser;
try {
  await Parser.init();
  const bahasa = await Language.load(path.join(sini, 'node_modules/tree-sitter-powershell/tree-sitter-powershell.wasm'));
  parser = new Parser();
  parser.setLanguage(bahasa);
} catch (e) {
  console.error(`tata bahasa PowerShell tidak dapat dimuat: ${e.message}`);
  process.exit(2);
}

function periksa(berkas) {
  // The script is written with a UTF-8 byte-order mark, which PowerShell reads and skips.
  const teks = fs.readFileSync(berkas, 'utf8').replace(/^\uFEFF/, '');
  const pohon = parser.parse(teks);
  const galat = [];
  const jalan = (n) => {
    if (n.isError || n.isMissing) {
      const baris = teks.split('\n')[n.startPosition.row] ?? '';
      galat.push(`${berkas}:${n.startPosition.row + 1}:${n.startPosition.column + 1}: `
        + `${n.isMissing ? 'kurang ' + n.type : 'tidak dapat diurai'}: ${baris.trim()}`);
    }
    for (const c of n.children) jalan(c);
  };
  jalan(pohon.rootNode);
  if (pohon.rootNode.hasError && galat.length === 0) galat.push(`${berkas}: tidak dapat diurai`);
  return galat;
}

if (process.argv[2] === '--baris') {
  const { createInterface } = await import('node:readline');
  for await (const berkas of createInterface({ input: process.stdin })) {
    let hasil;
    try {
      const galat = periksa(berkas);
      hasil = { sah: galat.length === 0, galat };
    } catch (e) {
      hasil = { sah: false, galat: [`${berkas}: ${e.message}`] };
    }
    process.stdout.write(JSON.stringify(hasil) + '\n');
  }
  process.exit(0);
}

let kode = 0;
for (const berkas of process.argv.slice(2)) {
  const galat = periksa(berkas);
  for (const g of galat) console.log(g);
  if (galat.length) kode = 1;
}
process.exit(kode);
