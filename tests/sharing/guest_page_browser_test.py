#!/usr/bin/env python3
"""The guest pages in headless Chromium.

Usage: guest_page_browser_test.py GUEST_PAGE_SERVER

Starts the server program with a real photo (a python3-skimage sample photo enlarged to camera
size and saved as a JPEG of 1-3 MB) and an ID sheet, then checks in headless Chromium through
Selenium and chromedriver: the picture page shows the photo and its hint, the download link saves
the very bytes shared, the short-code form leads to the picture's page, a withdrawn link and a
wrong code say so, and no page breaks its content security policy or fails a request. The QR code
the server wrote is read back with zbarimg. Prints the page's load time. A page, its style sheet and the picture also come over one kept
connection. Exits 77 (skipped) when
Chromium, chromedriver or Selenium is missing.
"""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
WAIT_SECONDS = 10


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    skip("Selenium is not installed (Debian package python3-selenium)")


class Failures:
    """Collects failed checks so one run reports all of them."""

    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if condition:
            print(f"ok: {message}")
        else:
            self.messages.append(message)
            print(f"FAIL: {message}")
        return condition


def write_photo(path):
    """A real photo of 1-3 MB: the astronaut, enlarged to 2048 x 2048 with a camera's grain."""
    import numpy as np
    from PIL import Image
    from skimage import data

    enlarged = Image.fromarray(data.astronaut()).resize((2048, 2048), Image.BICUBIC)
    grain = np.random.default_rng(7).integers(-4, 5, (2048, 2048, 1), dtype=np.int16)
    pixels = np.clip(np.asarray(enlarged, dtype=np.int16) + grain, 0, 255).astype(np.uint8)
    Image.fromarray(pixels).save(path, "JPEG", quality=95)


def write_sheet(path):
    """An ID sheet as a PNG: the coffee photo, small."""
    from PIL import Image
    from skimage import data

    Image.fromarray(data.coffee()).save(path, "PNG")


def start_server(program, folder, picture, sheet):
    server = subprocess.Popen([program, folder, picture, sheet], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        if not line:
            raise RuntimeError("the server program ended without describing itself")
        return server, json.loads(line)
    except BaseException:
        stop_server(server)
        raise


def stop_server(server):
    server.stdin.close()
    try:
        server.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                     "--no-first-run", "--window-size=430,932", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(WAIT_SECONDS)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


def wait_for(condition, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def browser_problems(driver, failed_requests_expected=False):
    """The browser log's content-security-policy violations and failed requests since last asked.

    A page answered with an error status (404, 410) logs its own failed load: that one is
    expected where asked for, anything else is not."""
    problems = []
    for entry in driver.get_log("browser"):
        message = entry.get("message", "")
        if "Content Security Policy" in message or "Refused to" in message:
            problems.append(message)
        elif "Failed to load resource" in message or entry.get("level") == "SEVERE":
            if not failed_requests_expected:
                problems.append(message)
    return problems


def check_picture_page(driver, info, failures):
    base = info["base_url"]
    driver.get(info["link"])
    photo = driver.find_element(By.CSS_SELECTOR, "img.photo")
    loaded = wait_for(lambda: photo.get_property("complete"))
    failures.check(loaded and photo.get_property("naturalWidth") == 2048,
                   f"the photo shows at its width (naturalWidth {photo.get_property('naturalWidth')})")
    failures.check("长按图片保存到相册" in driver.find_element(By.TAG_NAME, "body").text,
                   "the page tells guests to long-press the photo")
    thumbnails = driver.find_elements(By.CSS_SELECTOR, "a.thumb img")
    failures.check(len(thumbnails) == 1 and wait_for(
        lambda: thumbnails[0].get_property("naturalWidth") > 0),
        "the ID sheet's thumbnail shows beside the photo")
    timing = driver.execute_script(
        "const n = performance.getEntriesByType('navigation')[0];"
        "return [n.responseEnd - n.startTime, n.domContentLoadedEventEnd - n.startTime,"
        " n.loadEventEnd - n.startTime];")
    print(f"picture page at {base}: response {timing[0]:.1f} ms, DOM ready {timing[1]:.1f} ms, "
          f"loaded with the photo {timing[2]:.1f} ms")
    problems = browser_problems(driver)
    failures.check(not problems, f"the picture page loads cleanly: {problems}")


def check_download(driver, info, picture_bytes, downloads, failures):
    link = driver.find_element(By.CSS_SELECTOR, f"a[download][href='/d/{info['picture_token']}']")
    link.click()
    name = link.get_attribute("download")

    def finished():
        path = os.path.join(downloads, name)
        return os.path.exists(path) and os.path.getsize(path) == len(picture_bytes) and path

    path = wait_for(finished)
    if failures.check(path, f"the download is saved as {name} in {os.listdir(downloads)}"):
        with open(path, "rb") as saved:
            failures.check(saved.read() == picture_bytes,
                           "the download is byte for byte the shared photo")
    problems = browser_problems(driver)
    failures.check(not problems, f"the download logs nothing: {problems}")


def type_code(driver, base, code):
    driver.get(base + "/")
    field = driver.find_element(By.ID, "code")
    field.send_keys(code)
    driver.find_element(By.CSS_SELECTOR, "form.code button[type=submit]").click()


def check_short_codes(driver, info, failures):
    base = info["base_url"]
    type_code(driver, base, info["picture_code"].lower())
    arrived = wait_for(lambda: driver.current_url.endswith("/p/" + info["picture_token"]))
    failures.check(arrived, f"the short code in lower case leads to the picture's page "
                   f"({driver.current_url})")
    if arrived:
        photo = driver.find_element(By.CSS_SELECTOR, "img.photo")
        failures.check(wait_for(lambda: photo.get_property("naturalWidth") > 0),
                       "the photo shows after the short code")
    problems = browser_problems(driver)
    failures.check(not problems, f"home page and short code load cleanly: {problems}")

    taken = {info["picture_code"], info.get("sheet_code")}
    wrong = next(code for code in ("222222", "333333", "444444") if code not in taken)
    type_code(driver, base, wrong)
    wait_for(lambda: "/c?" in driver.current_url)
    failures.check("没有找到这张照片" in driver.find_element(By.TAG_NAME, "body").text,
                   f"a wrong code ({wrong}) says the photo was not found")
    problems = browser_problems(driver, failed_requests_expected=True)
    failures.check(not problems, f"the not-found page breaks no policy: {problems}")


def check_withdrawn(driver, info, failures):
    driver.get(info["base_url"] + "/p/" + info["withdrawn_token"])
    failures.check("这张照片已被删除" in driver.find_element(By.TAG_NAME, "body").text,
                   "a withdrawn link says the photo was deleted")
    problems = browser_problems(driver, failed_requests_expected=True)
    failures.check(not problems, f"the withdrawn page breaks no policy: {problems}")


def check_keep_alive(info, picture_bytes, failures):
    """A phone fetches the page, its style sheet and the picture over one kept connection."""
    connection = http.client.HTTPConnection("127.0.0.1", info["port"], timeout=WAIT_SECONDS)
    try:
        answers = []
        for path in ("/p/" + info["picture_token"], "/s.css", "/f/" + info["picture_token"]):
            connection.request("GET", path)
            response = connection.getresponse()
            answers.append((response.status, response.getheader("Connection"), response.read()))
            if connection.sock is None:
                break
        failures.check([a[:2] for a in answers] == [(200, None)] * 3,
                       f"three requests are answered on one kept connection: "
                       f"{[a[:2] for a in answers]}")
        failures.check(len(answers) == 3 and answers[2][2] == picture_bytes,
                       "the kept connection brings the picture whole")
    finally:
        connection.close()


def check_qr(info, failures):
    read = subprocess.run(["zbarimg", "--raw", "-q", "-Sbinary", info["qr_path"]],
                          capture_output=True, timeout=WAIT_SECONDS)
    failures.check(read.returncode == 0, f"zbarimg reads the QR code ({read.returncode})")
    failures.check(read.stdout == info["link"].encode(),
                   f"the QR code holds the picture's link: {read.stdout!r}")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for program, package in ((CHROMIUM, "chromium"), (CHROMEDRIVER, "chromium-driver")):
        if not os.access(program, os.X_OK):
            skip(f"{program} is missing (Debian package {package})")
    failures = Failures()
    with tempfile.TemporaryDirectory(prefix="lumivex-guest-") as work:
        folder, downloads, profile = (os.path.join(work, n) for n in ("share", "dl", "profile"))
        for path in (folder, downloads, profile):
            os.mkdir(path)
        picture, sheet = os.path.join(work, "photo.jpg"), os.path.join(work, "sheet.png")
        write_photo(picture)
        write_sheet(sheet)
        with open(picture, "rb") as f:
            picture_bytes = f.read()
        print(f"photo: {len(picture_bytes)} bytes")
        server, info = start_server(sys.argv[1], folder, picture, sheet)
        driver = None
        try:
            check_qr(info, failures)
            check_keep_alive(info, picture_bytes, failures)
            driver = start_browser(profile, downloads)
            check_picture_page(driver, info, failures)
            check_download(driver, info, picture_bytes, downloads, failures)
            check_short_codes(driver, info, failures)
            check_withdrawn(driver, info, failures)
        finally:
            if driver is not None:
                driver.quit()
            stop_server(server)
        failures.check(server.returncode == 0,
                       f"the server program ends cleanly ({server.returncode})")
    if failures.messages:
        print(f"{len(failures.messages)} checks failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
