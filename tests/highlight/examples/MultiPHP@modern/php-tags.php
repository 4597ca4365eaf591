<?xml version="1.0" encoding="utf-8"?>
<html>
<?php
$items = [1, 2];
?>
<ul><?php foreach ($items as $i): ?><li><?= $i ?></li><?php endforeach; ?></ul>
<? echo "short"; ?>
<?PHP echo 'upper'; ?>
<script>var items = <?= json_encode($items) ?>;</script>
<style>li { color: <?php echo $c; ?>; }</style>
<script type="application/json"><?= $json ?></script>
<p><?php
  echo "open";
?></p>
</html>
