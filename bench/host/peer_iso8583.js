// The codec benchmark's messages through the npm package iso_8583, timed the same way:
// build + pack, then unpack, per message. Prints JSON {inquiry_us, payment_us}.
// Element 127 is an extension field in that package, so the peer carries the same value in
// 125 (also LLLVAR); every other element has the client's layout.
const ISO = require('iso_8583');

const fixed = (n, len) => ({ContentType: 'ans', Label: 'f' + n, LenType: 'fixed', MaxLen: len});
const ll = (n) => ({ContentType: 'ans', Label: 'f' + n, LenType: 'llvar', MaxLen: 99});
const lll = (n) => ({ContentType: 'ans', Label: 'f' + n, LenType: 'lllvar', MaxLen: 999});
const formats = {
  2: ll(2), 3: fixed(3, 6), 4: fixed(4, 12), 7: fixed(7, 10), 11: fixed(11, 6), 12: fixed(12, 6),
  13: fixed(13, 4), 14: fixed(14, 4), 15: fixed(15, 4), 18: fixed(18, 4), 32: ll(32), 35: ll(35),
  37: fixed(37, 12), 39: fixed(39, 2), 41: fixed(41, 8), 42: fixed(42, 15), 48: lll(48),
  55: lll(55), 56: lll(56), 61: lll(61), 62: lll(62), 63: lll(63), 120: lll(120), 125: lll(125),
};

let receipt = '';
while (receipt.length < 999) receipt += 'PEMBAYARAN LISTRIK PASCABAYAR  ';
receipt = receipt.slice(0, 999);

const inquiry = {
  0: '0200', 2: '00', 3: '380000', 7: '0517103000', 11: '171030', 12: '103000', 13: '0517',
  14: '2405', 15: '0517', 18: '5111', 32: 'QAL', 35: 'kasir1', 37: '123456789012',
  41: 'T0000001', 42: 'QAL0001        ', 48: '1003010123456789012', 55: 'a'.repeat(104),
  56: 'F'.repeat(232), 61: 'TOKEN1234567890', 120: '0', 125: '002',
};
const payment = {
  0: '0210', 2: '00', 3: '180000', 4: '000000125000', 7: '0517103000', 11: '171030',
  12: '103000', 13: '0517', 15: '0517', 18: '5111', 32: 'QAL', 37: '123456789012', 39: '00',
  41: 'T0000001', 42: 'QAL0001        ', 48: '1003010123456789012' + 'D'.repeat(200),
  62: receipt, 63: receipt,
};

function once(message) {
  const packed = new ISO(message, formats).getBufferMessage();
  const back = new ISO(undefined, formats).getIsoJSON(packed, {});
  if (!back || back.error || back['48'] !== message['48']) {
    throw new Error('peer round trip failed: ' + JSON.stringify(back && back.error));
  }
  return back;
}

function measure(message) {
  for (let i = 0; i < 2000; i++) once(message);  // warm the JIT
  let iterations = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 2000000000n) {  // about two seconds
    for (let i = 0; i < 500; i++) once(message);
    iterations += 500;
    elapsed = process.hrtime.bigint() - start;
  }
  return Number(elapsed) / 1000 / iterations;
}

console.log(JSON.stringify({inquiry_us: measure(inquiry), payment_us: measure(payment)}));
