// Prints, for each DWG file named, one JSON line with what an independent DWG reader (the npm
// package @mlightcad/libredwg-web, used only as a reader of files) finds in it:
//   {"file": ..., "error": <the reader's error bits>, "counts": {"LINE": 3, ...},
//    "proxies": {"MULTILEADER": 1, ...}, "proxiesWithGraphics": <number>,
//    "splineEdgesWithoutFitData": <number>, "attributes": <number>}
//   {"file": ..., "failed": "..."}           when it cannot read the file
//
//   node dwg-entity-counts.mjs <folder the package is installed in> <list file: one path a line>
//
// Counted are the entities of the model space and the paper layouts that the reader gives, under
// their DXF type names (polylines by kind: POLYLINE2D, POLYLINE3D), block reference attributes as
// ATTRIB; a proxy entity counts under the DXF name of the class it stands for, from the file's class
// list (ACAD_PROXY_ENTITY when the list does not name it; a live section under the reader's own name
// for it), and once more under "proxies". Proxies with graphics are counted apart:
// the reader takes the size of their graphics once more off the size of their data, and reports a
// value out of its bounds where the data is shorter than the graphics. The reader's state does not always survive the file before (it can fail inside on the
// next one, or refuse it): after a failure the file is read once more by a new instance of the
// reader, and a worker process that still stops is followed by a new one from the next file, which
// answers "failed" for the file it stopped on. Several workers share the list.
// Hatch boundary edges of the spline kind with no fit data are counted apart (those the reader gives;
// it gives none of a hatch's edges after the first such edge): in files of 2010 and later the
// reader stops reading the hatch at such an edge and reports a value out of its bounds. So are the
// block reference attributes it gives anywhere, in the blocks' contents too (it reads one byte too
// many of each in files of 2010 and later). Both look in the blocks as well as the layouts.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Classes the reader names otherwise than their DXF name.
const READER_NAMES = { SECTIONOBJECT: 'SECTION' };

const [readerDir, listFile, workerFlag] = process.argv.slice(2);

// A reader of its own: a fresh copy of the package's module holds a new instance of the reader.
let copies = 0;
async function newReader() {
    const pkg = join(readerDir, 'node_modules', '@mlightcad', 'libredwg-web');
    const entry = pathToFileURL(join(pkg, 'dist', 'libredwg-web.js')).href + `?copy=${copies++}`;
    const { LibreDwg } = await import(entry);
    return LibreDwg.create(join(pkg, 'wasm') + '/');
}

function countsOf(reader, file) {
    reader.FS.writeFile('/drawing.dwg', new Uint8Array(readFileSync(file)));
    const read = reader.dwg_read_file('/drawing.dwg');
    // Bits of 128 and more are the reader's critical errors: nothing was read.
    if (read.error >= 128) {
        return { file, failed: `error ${read.error}` };
    }
    const counts = {};
    const proxies = {};
    let proxiesWithGraphics = 0;
    let splineEdgesWithoutFitData = 0;
    const drawing = reader.convert(read.data);
    for (const entity of drawing.entities) {
        let type = entity.type;
        if (type === 'ACAD_PROXY_ENTITY') {
            const name = drawing.classes?.[entity.proxyEntityClassId - 500]?.dxfName;
            type = READER_NAMES[name] ?? name ?? type;
            proxies[type] = (proxies[type] ?? 0) + 1;
            proxiesWithGraphics += entity.graphicsDataSize > 0 ? 1 : 0;
        }
        counts[type] = (counts[type] ?? 0) + 1;
    }
    // What sets off the reader's own errors is looked for in blocks too: it reads every record.
    const seen = new Set();
    let attributes = 0;
    const blocks = drawing.tables?.BLOCK_RECORD?.entries ?? [];
    for (const entity of [drawing.entities, ...blocks.map(b => b?.entities ?? [])].flat()) {
        if (entity == null || seen.has(entity.handle)) {
            continue;
        }
        seen.add(entity.handle);
        attributes += entity.type === 'ATTRIB' ? 1 : entity.type === 'INSERT' ? entity.attribs?.length ?? 0 : 0;
        for (const path of entity.type === 'HATCH' ? entity.boundaryPaths ?? [] : []) {
            for (const edge of path?.edges ?? []) {
                splineEdgesWithoutFitData += edge?.type === 4 && !(edge.numberOfFitData > 0) ? 1 : 0;
            }
        }
    }
    reader.dwg_free(read.data);
    return { file, error: read.error, counts, proxies, proxiesWithGraphics, splineEdgesWithoutFitData, attributes };
}

async function work(files) {
    let reader = await newReader();
    for (const file of files) {
        let answer;
        try {
            answer = countsOf(reader, file);
        } catch {
            answer = { failed: 'thrown' };
        }
        if (answer.failed !== undefined) {
            // A failure inside the reader can come from the file before: once more with a new one.
            reader = await newReader();
            answer = countsOf(reader, file);
        }
        console.log(JSON.stringify(answer));
    }
}

// Runs a worker process on the files; answers the lines it printed, one a file in their order.
function runWorker(files) {
    return new Promise(resolve => {
        const child = spawn(process.execPath, [process.argv[1], readerDir, '-', 'worker'], {
            stdio: ['pipe', 'pipe', 'ignore'],
        });
        let out = '';
        child.stdout.on('data', chunk => (out += chunk));
        child.on('close', () => resolve(out.split('\n').filter(line => line.startsWith('{'))));
        child.stdin.end(files.join('\n'));
    });
}

async function share(files) {
    const lines = [];
    let rest = files;
    while (rest.length > 0) {
        const answered = await runWorker(rest);
        lines.push(...answered);
        rest = rest.slice(answered.length);
        if (rest.length > 0 && answered.length === 0) {
            // It failed on its first file: that file is the cause.
            lines.push(JSON.stringify({ file: rest[0], failed: 'the reader stopped on it' }));
            rest = rest.slice(1);
        }
    }
    return lines;
}

if (workerFlag === 'worker') {
    const files = readFileSync(0, 'utf8').split('\n').filter(Boolean);
    await work(files);
} else {
    const files = readFileSync(listFile, 'utf8').split('\n').filter(Boolean);
    const workers = Math.max(1, Math.min(4, availableParallelism(), files.length));
    const parts = Array.from({ length: workers }, (_, i) => files.filter((_, k) => k % workers === i));
    for (const lines of await Promise.all(parts.map(share))) {
        for (const line of lines) {
            console.log(line);
        }
    }
}
