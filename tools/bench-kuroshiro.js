// Reads standard input line by line and writes each line converted to
// katakana by kuroshiro with its kuromoji analyzer, for tools/bench-keys.
// Run with NODE_PATH naming the folder that holds kuroshiro's node_modules.
"use strict";
const fs = require("fs");
const Kuroshiro = require("kuroshiro").default || require("kuroshiro");
const KuromojiAnalyzer = require("kuroshiro-analyzer-kuromoji");

async function main() {
    const kuroshiro = new Kuroshiro();
    await kuroshiro.init(new KuromojiAnalyzer());
    const lines = fs.readFileSync(0, "utf8").split("\n");
    if (lines.length && lines[lines.length - 1] === "")
        lines.pop();
    const out = [];
    for (const line of lines)
        out.push(await kuroshiro.convert(line, { to: "katakana", mode: "normal" }));
    fs.writeFileSync(1, out.join("\n") + "\n");
}

main().catch((e) => {
    console.error(e);
    process.exit(2);
});
