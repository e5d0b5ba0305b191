// The speaker's samples to the audio worklet. The worklet is loaded before the first key; the
// browser lets it play from the first key or tap on (a user's gesture), which the title waits
// for.
const lumentaSound = (function (workletFile) {
  let audio = null;        // {context, node, gain} once the worklet is loaded
  const early = [];        // samples handed before that
  let muted = false;
  let gesture = false;
  let audioContext = null;
  try {
    audioContext = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
    audioContext.suspend();
    audioContext.audioWorklet.addModule(workletFile).then(() => {
      const node = new AudioWorkletNode(audioContext, 'lumenta-speaker', { outputChannelCount: [1] });
      const gain = audioContext.createGain();
      gain.gain.value = muted ? 0 : 1;
      node.connect(gain).connect(audioContext.destination);
      audio = { context: audioContext, node, gain };
      for (const m of early.splice(0)) post(m);
    }, () => {});
  } catch (e) {
    audioContext = null;  // no audio: the lesson goes on silent
  }

  function post(message) {
    if (message.fresh && gesture && audio.context.state !== 'running') audio.context.resume();
    audio.node.port.postMessage(message, [message.samples.buffer]);
  }

  return {
    // Resumed within the gesture itself, which every browser accepts; the stream that the key
    // starts suspends it again once it has played out. A finger's touch counts only once it
    // lifts: before that the page has no gesture yet.
    unlock() {
      if (gesture || (navigator.userActivation && !navigator.userActivation.isActive)) return;
      gesture = true;
      if (audio) audio.context.resume();
    },
    samples(samples, fresh, aheadMs) {
      const message = { samples, fresh, aheadMs };
      if (audio) post(message);
      else if (audioContext) early.push(message);
    },
    // A running audio context costs the machine even when it plays nothing.
    idle() {
      if (audio && audio.context.state === 'running') audio.context.suspend();
    },
    get playing() { return audio !== null && audio.context.state === 'running'; },
    get muted() { return muted; },
    set muted(on) {
      muted = on;
      if (audio) audio.gain.gain.value = on ? 0 : 1;
    },
  };
})('@WORKLET@');
