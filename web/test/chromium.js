// Debian's Chromium, headless, driven by puppeteer-core, and the game's server on 127.0.0.1:
// both started here and stopped by their own process ids.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

// The server on a free port; resolves with its address once it prints it.
function startServer(buildDir) {
  const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), buildDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/\S+)/.exec(out);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped with code ' + code)));
  });
}

// A fresh profile each time; `done` closes the browser, ends its process and removes the profile.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyrooms-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses its sandbox as root
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--headless=new'] });
  const pid = browser.process() && browser.process().pid;
  const done = async () => {
    await browser.close().catch(() => {});
    if (pid) try { process.kill(pid, 'SIGKILL'); } catch {}
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, done };
}

module.exports = { chromiumPath, startServer, launch };
