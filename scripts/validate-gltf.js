// Runs the Khronos glTF validator (installed by
// scripts/install-gltf-validator) on the files named on the command line,
// external buffers and images included.
// Prints each file's messages; exits 1 when any file has an error or a
// warning, 2 when the validator cannot be loaded.
"use strict";
const fs = require("fs");
const path = require("path");

const root = path.resolve(__dirname, "..");
let validator;
try {
    validator = require(path.join(root, ".tools", "gltf-validator", "node_modules", "gltf-validator"));
} catch (error) {
    console.error("the glTF validator is not installed (run scripts/install-gltf-validator): " + error.message);
    process.exit(2);
}

async function validate(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        maxIssues: 100,
        externalResourceFunction: (uri) =>
            new Promise((resolve, reject) => {
                const resource = path.resolve(path.dirname(file), decodeURIComponent(uri));
                fs.readFile(resource, (error, data) => (error ? reject(error.toString()) : resolve(data)));
            }),
    });
    const issues = report.issues;
    for (const message of issues.messages) {
        const severity = ["error", "warning", "info", "hint"][message.severity] || "message";
        console.log(`${file}: ${severity}: ${message.code}: ${message.message} (${message.pointer || ""})`);
    }
    return issues.numErrors + issues.numWarnings;
}

(async () => {
    let failures = 0;
    for (const file of process.argv.slice(2)) {
        try {
            failures += await validate(file);
        } catch (error) {
            console.log(`${file}: error: ${error}`);
            ++failures;
        }
    }
    process.exit(failures > 0 ? 1 : 0);
})();
